// The strip's previous and next buttons: the factory presets, then the player's own, round at
// either end, from the preset that plays or from the one a knob has moved off.

#include "Standalone/PresetStepper.h"
#include "ParameterValues.h"
#include "Presets/FactoryPresets.h"

#include <gtest/gtest.h>

namespace
{
class PresetSteps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dataHome.deleteRecursively();
        setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);

        // Two of the player's, saved from sounds no factory preset has, and a damaged file.
        PellmoraAudioProcessor saver;
        setPlainValue (saver, "gain", 7.25f);
        ASSERT_TRUE (saveUserPreset (saver, "Alpha").wasOk());
        setPlainValue (saver, "gain", 8.75f);
        ASSERT_TRUE (saveUserPreset (saver, "Beta").wasOk());
        ASSERT_TRUE (getUserPresetFolder().getChildFile (juce::String ("Broken") + userPresetFileExtension)
                         .replaceWithText ("not a preset"));
    }

    void TearDown() override    { dataHome.deleteRecursively(); }

    std::vector<juce::String> everyPreset() const
    {
        std::vector<juce::String> names;

        for (const auto& preset : factoryPresets)
            names.push_back (preset.name);

        names.push_back ("Alpha");
        names.push_back ("Beta");
        return names;
    }

    const juce::File dataHome = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pellmora-preset-steps-test");
    PellmoraAudioProcessor processor;
    PresetStepper stepper;
};
} // namespace

TEST_F (PresetSteps, NextGoesThroughTheFactoryPresetsThenThePlayersAndRoundAgain)
{
    ASSERT_EQ (stepper.describe (processor), juce::String()) << "the defaults are no preset";
    const auto names = everyPreset();

    for (size_t step = 0; step <= names.size(); ++step)
    {
        stepper.step (processor, 1);
        const auto expected = names[step % names.size()];
        EXPECT_EQ (stepper.describe (processor), expected) << "step " << step;
        EXPECT_EQ (PresetInUse().findName (processor), expected) << "the parameters are not at the preset";
    }
}

TEST_F (PresetSteps, PreviousFromNoPresetIsTheLastAndGoesBackRoundThroughTheFirst)
{
    stepper.step (processor, -1);
    EXPECT_EQ (stepper.describe (processor), "Beta");
    stepper.step (processor, -1);
    EXPECT_EQ (stepper.describe (processor), "Alpha");

    for (size_t step = 0; step < numFactoryPresets; ++step)
        stepper.step (processor, -1);

    EXPECT_EQ (stepper.describe (processor), factoryPresets[0].name);
    stepper.step (processor, -1);
    EXPECT_EQ (stepper.describe (processor), "Beta");
}

// A knob moved off a preset leaves it named as edited; the next step is from there.
TEST_F (PresetSteps, AnEditedPresetIsNamedSoAndStepsOnFromWhereItWas)
{
    for (int step = 0; step < 5; ++step)
        stepper.step (processor, 1);

    ASSERT_EQ (stepper.describe (processor), factoryPresets[4].name);
    setPlainValue (processor, "gain", 9.9f);
    EXPECT_EQ (stepper.describe (processor), juce::String (factoryPresets[4].name) + PresetStepper::editedSuffix);

    stepper.step (processor, 1);
    EXPECT_EQ (stepper.describe (processor), factoryPresets[5].name);
}
