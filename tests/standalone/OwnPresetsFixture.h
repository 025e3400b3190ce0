#pragma once

#include "OpenDialogs.h"
#include "ParameterValues.h"
#include "Presets/UserPresets.h"

#include <gtest/gtest.h>

#include <cstdlib>

/** A test of the player's own presets: a data folder of the test's own (named after the test,
    so cases run side by side never share one) and a processor to save from. Windows it opens
    may ask questions: the display is ready for them, and any left open close at the end. */
class OwnPresetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        nameWindowManagerAtoms();
        dataHome.deleteRecursively();
        setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        runMessageLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
        dataHome.deleteRecursively();
    }

    /** The Gain the preset of that name plays, or -1 when there is none. */
    float gainOfPresetNamed (const juce::String& name) const
    {
        const auto presets = findUserPresets (processor.apvts);
        const auto* preset = findUserPresetNamed (presets, name);

        if (preset == nullptr)
            return -1.0f;

        PellmoraAudioProcessor other;
        applyUserPreset (other, *preset);
        return plainValue (other, "gain");
    }

    static juce::File folderForThisTest()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile (juce::File::createLegalFileName (juce::String ("pellmora-") + test->test_suite_name() + "-" + test->name()));
    }

    const juce::File dataHome = folderForThisTest();
    PellmoraAudioProcessor processor;
};
