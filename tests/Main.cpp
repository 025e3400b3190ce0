#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// JUCE is started once for the whole run; the test's main thread is the message thread.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
