// The settings a player chooses once (the amp quality, the noise gate, the tuner's) are saved as properties of
// the state tree, never as host parameters, and only when they differ from their default: a
// session that never changed them saves exactly the bytes it always did.

#include "SavedStateBlocks.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct SettingBesideTheParameters
{
    const char* name;
    std::function<void (PellmoraAudioProcessor&)> changeAndChangeBack;
    const char* property;
};

void PrintTo (const SettingBesideTheParameters& setting, std::ostream* out) { *out << setting.name; }

class EverySettingBesideTheParameters : public ::testing::TestWithParam<SettingBesideTheParameters> {};
} // namespace

TEST_P (EverySettingBesideTheParameters, AtItsDefaultSavesTheSameBytesAsAnInstanceThatNeverHeardOfIt)
{
    PellmoraAudioProcessor untouched, switchedBack;
    GetParam().changeAndChangeBack (switchedBack);

    const auto saved = saveState (switchedBack);
    EXPECT_EQ (saved, saveState (untouched));
    EXPECT_FALSE (textOf (saved).contains (GetParam().property));
    EXPECT_EQ (switchedBack.getParameters().size(), 8);
}

INSTANTIATE_TEST_SUITE_P (Settings, EverySettingBesideTheParameters, ::testing::Values (
    SettingBesideTheParameters { "AmpQuality", [] (PellmoraAudioProcessor& processor)
                                 {
                                     processor.setAmpQuality (AmpQuality::high);
                                     processor.setAmpQuality (AmpQuality::standard);
                                 }, "quality" },
    SettingBesideTheParameters { "NoiseGate", [] (PellmoraAudioProcessor& processor)
                                 {
                                     processor.setNoiseGate (NoiseGateSetting::heavy);
                                     processor.setNoiseGate (NoiseGateSetting::off);
                                 }, "gate" },
    SettingBesideTheParameters { "TunerReference", [] (PellmoraAudioProcessor& processor)
                                 {
                                     processor.setTunerReference (432);
                                     processor.setTunerReference (440);
                                 }, "tuner_a4" },
    SettingBesideTheParameters { "TunerMute", [] (PellmoraAudioProcessor& processor)
                                 {
                                     processor.setTunerMutes (false);
                                     processor.setTunerMutes (true);
                                 }, "tuner_mute" }));
