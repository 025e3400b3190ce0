/*
 * Keeps the time of the next look and a count of failed opens, from which each outcome the caller
 * reports sets the next wait and whether opening is held back.
 */
#include "ReconnectionSchedule.h"

void ReconnectionSchedule::deviceIsRunning() noexcept
{
    startAfresh();
    // Zero makes a look due at once for any clock reading from 0 up.
    nextLookMs = 0;
}

bool ReconnectionSchedule::mayOpen (const juce::StringArray& listedDevices) const
{
    return ! quiet || listedDevices != devicesWhenQuiet;
}

void ReconnectionSchedule::notListed (juce::int64 nowMs) noexcept
{
    startAfresh();
    nextLookMs = nowMs + timing.firstDelayMs;
}

void ReconnectionSchedule::listUnchanged (juce::int64 nowMs) noexcept
{
    nextLookMs = nowMs + timing.longestDelayMs;
}

void ReconnectionSchedule::openFailed (juce::int64 nowMs, const juce::StringArray& listedDevices)
{
    // An open tried because the list changed while quiet starts the count again.
    if (quiet && listedDevices != devicesWhenQuiet)
        failedOpens = 0;

    ++failedOpens;
    // With the default timing the eighth failure in a row goes quiet, and the list kept below is
    // what mayOpen() compares against.
    quiet = failedOpens >= timing.failedOpensBeforeQuiet;
    devicesWhenQuiet = quiet ? listedDevices : juce::StringArray();
    nextLookMs = nowMs + getDelayAfterFailedOpensMs (failedOpens);
}

int ReconnectionSchedule::getDelayAfterFailedOpensMs (int failedOpensInARow) const noexcept
{
    if (failedOpensInARow <= 0)
        return 0;

    auto delay = (juce::int64) timing.firstDelayMs;

    // With 500 and 8000 the waits are 500, 1000, 2000, 4000, then 8000 from the fifth failure on.
    // Stopping at the longest delay also keeps the doubling from growing with the count.
    for (int i = 1; i < failedOpensInARow && delay < timing.longestDelayMs; ++i)
        delay *= 2;

    return (int) juce::jmin (delay, (juce::int64) timing.longestDelayMs);
}

void ReconnectionSchedule::startAfresh() noexcept
{
    failedOpens = 0;
    quiet = false;
    devicesWhenQuiet.clear();
}
