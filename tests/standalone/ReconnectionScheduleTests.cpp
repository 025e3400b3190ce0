// When the standalone app looks for a lost audio device and tries to open it again, run by hand
// with a clock of the test's own.
#include "Standalone/ReconnectionSchedule.h"

#include <gtest/gtest.h>

namespace
{
const juce::StringArray soundCards { "HDA Intel PCH", "USB Audio" };

/** The time from now until the schedule next wants to look, found by stepping a 10 ms clock. */
juce::int64 waitUntilLookIsDue (const ReconnectionSchedule& schedule, juce::int64& nowMs)
{
    const auto start = nowMs;

    while (! schedule.isLookDue (nowMs))
        nowMs += 10;

    return nowMs - start;
}
}

TEST (ReconnectionSchedule, LooksAtOnceAndThenEveryHalfSecondWhileTheDeviceIsNotListed)
{
    ReconnectionSchedule schedule;
    juce::int64 now = 1000;

    EXPECT_TRUE (schedule.isLookDue (now));

    for (int look = 0; look < 20; ++look)
    {
        schedule.notListed (now);
        EXPECT_EQ (waitUntilLookIsDue (schedule, now), 500) << "look " << look;
    }

    EXPECT_FALSE (schedule.isQuiet());
}

// A device that is listed but never opens (another program holds it): each failed open doubles
// the wait, up to 8 s; after eight, the schedule stops opening until the device list changes, and
// only looks at the list now and then.
TEST (ReconnectionSchedule, BacksOffAfterEveryFailedOpenAndGoesQuietAfterEight)
{
    ReconnectionSchedule schedule;
    juce::int64 now = 0;
    std::vector<juce::int64> waits;

    for (int failure = 0; failure < 8; ++failure)
    {
        ASSERT_TRUE (schedule.mayOpen (soundCards));
        schedule.openFailed (now, soundCards);
        waits.push_back (waitUntilLookIsDue (schedule, now));
    }

    EXPECT_EQ (waits, (std::vector<juce::int64> { 500, 1000, 2000, 4000, 8000, 8000, 8000, 8000 }));
    EXPECT_TRUE (schedule.isQuiet());
    EXPECT_FALSE (schedule.mayOpen (soundCards));

    schedule.listUnchanged (now);
    EXPECT_EQ (waitUntilLookIsDue (schedule, now), 8000);
    EXPECT_FALSE (schedule.mayOpen (soundCards)) << "the same list after a while";

    // Something plugged in: it tries again, and the count starts again.
    const juce::StringArray more { "HDA Intel PCH", "USB Audio", "Headset" };
    EXPECT_TRUE (schedule.mayOpen (more));
    schedule.openFailed (now, more);
    EXPECT_FALSE (schedule.isQuiet());
    EXPECT_EQ (waitUntilLookIsDue (schedule, now), 500);
}

struct Wake
{
    const char* name;
    bool deviceRuns;   // else: the device vanished from the list
};

class QuietSchedule : public ::testing::TestWithParam<Wake> {};

// Quiet after eight failures; then the device runs again (the player chose it in the settings)
// or leaves the list (unplugged, a server gone): either starts the schedule afresh.
TEST_P (QuietSchedule, StartsAfreshWhenTheDeviceRunsOrLeavesTheList)
{
    ReconnectionSchedule schedule;
    juce::int64 now = 0;

    for (int failure = 0; failure < 8; ++failure)
    {
        schedule.openFailed (now, soundCards);
        waitUntilLookIsDue (schedule, now);
    }

    ASSERT_TRUE (schedule.isQuiet());

    if (GetParam().deviceRuns)
        schedule.deviceIsRunning();
    else
        schedule.notListed (now);

    EXPECT_FALSE (schedule.isQuiet());
    EXPECT_TRUE (schedule.mayOpen (soundCards)) << "the same list as before is worth an open again";

    // The next loss or failure is looked into as soon as the first one was.
    if (GetParam().deviceRuns)
    {
        EXPECT_TRUE (schedule.isLookDue (now));
    }

    schedule.openFailed (now, soundCards);
    EXPECT_EQ (waitUntilLookIsDue (schedule, now), 500);
}

INSTANTIATE_TEST_SUITE_P (Wakes, QuietSchedule,
                          ::testing::Values (Wake { "DeviceRunsAgain", true }, Wake { "DeviceLeftTheList", false }),
                          [] (const auto& wake) { return std::string (wake.param.name); });
