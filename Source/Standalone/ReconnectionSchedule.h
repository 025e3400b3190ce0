#pragma once

#include <juce_core/juce_core.h>

/** When to look for a lost audio device again, and when to try opening it.

    Looking (a scan of the device type's list, off the message thread) is cheap and goes on at
    the first delay for as long as the device is not listed, so a JACK server that comes back is
    found within moments. Opening is what can fail again and again: a listed device that another
    program holds, or that refuses the setup. After every failed open the next waits twice as
    long, up to the longest delay; after so many failures in a row the schedule goes quiet and
    opens again only once the list of devices has changed (something was plugged in or removed,
    a server came or went). A device that runs again starts it all afresh.

    The clock is the caller's: every call is given the time now, in milliseconds, so the
    schedule can be run by a timer or, in a test, by hand. Message thread only. */
class ReconnectionSchedule final
{
public:
    struct Timing
    {
        int firstDelayMs = 500;
        int longestDelayMs = 8000;
        int failedOpensBeforeQuiet = 8;
    };

    ReconnectionSchedule() = default;
    explicit ReconnectionSchedule (Timing timingToUse) noexcept : timing (timingToUse) {}

    /** The device runs: the next loss is looked into at once. */
    void deviceIsRunning() noexcept;

    /** Whether it is time to look again (and, unless quiet, to open what is listed). */
    bool isLookDue (juce::int64 nowMs) const noexcept   { return nowMs >= nextLookMs; }

    /** Whether an open may be tried with the devices listed now: always, unless the schedule is
        quiet and the list is the one it went quiet with. */
    bool mayOpen (const juce::StringArray& listedDevices) const;

    /** The last look found the device not listed: the list has changed since any open failed,
        so a quiet schedule wakes, and the next look comes after the first delay. */
    void notListed (juce::int64 nowMs) noexcept;

    /** The last look found the list a quiet schedule went quiet with: it looks again after the
        longest delay. */
    void listUnchanged (juce::int64 nowMs) noexcept;

    /** The last open failed, with these devices listed. */
    void openFailed (juce::int64 nowMs, const juce::StringArray& listedDevices);

    bool isQuiet() const noexcept                       { return quiet; }

    /** How long the schedule waits after so many failed opens in a row (0 before any). */
    int getDelayAfterFailedOpensMs (int failedOpensInARow) const noexcept;

private:
    void startAfresh() noexcept;

    Timing timing;
    juce::int64 nextLookMs = 0;
    int failedOpens = 0;
    bool quiet = false;
    juce::StringArray devicesWhenQuiet;
};
