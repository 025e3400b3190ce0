// The cabinet voicing as a player hears it: each of its five numbers measured on a sine, with
// the other two filters set out of the way, at the usual host rates and at low ones.

#include "Dsp/CabinetVoicing.h"
#include "FilterStageChecks.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
float measuredVoicingDb (CabinetVoicing& voicing, const CabinetVoicingSettings& settings, double frequency, double sampleRate)
{
    voicing.update (settings);
    return measuredGainDb ([&voicing] (juce::dsp::AudioBlock<float>& block) { voicing.process (block); },
                           frequency, sampleRate);
}

float measuredVoicingDb (const CabinetVoicingSettings& settings, double frequency, double sampleRate)
{
    CabinetVoicing voicing;
    voicing.prepare (sampleRate);
    return measuredVoicingDb (voicing, settings, frequency, sampleRate);
}

// A high-pass at 10 Hz, a bell of 0 dB and a low-pass at 20 kHz (or as near Nyquist as it may go)
// change nothing measurable at the frequencies the other filters are measured at.
constexpr float outOfTheWayHighPass = 10.0f, outOfTheWayLowPass = 20000.0f;

struct VoicingCase
{
    const char* what;
    CabinetVoicingSettings voicing;
    double frequency;
    float expectedDb;
    float toleranceDb;
};

void PrintTo (const VoicingCase& c, std::ostream* out) { *out << c.what; }

class CabinetVoicingGain : public ::testing::TestWithParam<std::tuple<VoicingCase, double>> {};
}

//==============================================================================
TEST_P (CabinetVoicingGain, IsTheFiltersGainAtItsFrequency)
{
    const auto& [voicingCase, rate] = GetParam();
    EXPECT_NEAR (measuredVoicingDb (voicingCase.voicing, voicingCase.frequency, rate), voicingCase.expectedDb,
                 voicingCase.toleranceDb) << rate << " Hz";
}

// The corners and bells of the cabinets' own rows.
INSTANTIATE_TEST_SUITE_P (FiltersAndRates, CabinetVoicingGain, ::testing::Combine (::testing::Values (
    VoicingCase { "high-pass 80 Hz", { 80.0f, 1000.0f, 0.0f, 0.7f, outOfTheWayLowPass }, 80.0, -3.01f, 0.02f },
    VoicingCase { "high-pass 95 Hz", { 95.0f, 1000.0f, 0.0f, 0.7f, outOfTheWayLowPass }, 95.0, -3.01f, 0.02f },
    VoicingCase { "low-pass 6000 Hz", { outOfTheWayHighPass, 1000.0f, 0.0f, 0.7f, 6000.0f }, 6000.0, -3.01f, 0.02f },
    VoicingCase { "low-pass 4200 Hz", { outOfTheWayHighPass, 1000.0f, 0.0f, 0.7f, 4200.0f }, 4200.0, -3.01f, 0.02f },
    VoicingCase { "bell +1.5 dB at 1900 Hz", { outOfTheWayHighPass, 1900.0f, 1.5f, 0.7f, outOfTheWayLowPass }, 1900.0, 1.5f, 0.01f },
    VoicingCase { "bell +2 dB at 2200 Hz", { outOfTheWayHighPass, 2200.0f, 2.0f, 0.7f, outOfTheWayLowPass }, 2200.0, 2.0f, 0.01f },
    VoicingCase { "bell -2.5 dB at 900 Hz", { outOfTheWayHighPass, 900.0f, -2.5f, 0.7f, outOfTheWayLowPass }, 900.0, -2.5f, 0.01f },
    VoicingCase { "bell -3 dB at 2200 Hz, Q 0.95", { outOfTheWayHighPass, 2200.0f, -3.0f, 0.95f, outOfTheWayLowPass }, 2200.0, -3.0f, 0.01f },
    VoicingCase { "bell -2 dB at 1300 Hz", { outOfTheWayHighPass, 1300.0f, -2.0f, 0.7f, outOfTheWayLowPass }, 1300.0, -2.0f, 0.01f }),
    ::testing::Values (44100.0, 48000.0)));

// The 6000 Hz low-pass would reach Nyquist below 13.3 kHz: its corner moves down to 0.45 of
// the rate instead.
TEST (CabinetVoicing, MovesCornersBelowNyquistAtLowRates)
{
    for (auto rate : { 8000.0, 11025.0 })
        EXPECT_NEAR (measuredVoicingDb ({ outOfTheWayHighPass, 1000.0f, 0.0f, 0.7f, 6000.0f }, 0.45 * rate, rate),
                     -3.01f, 0.02f) << rate << " Hz";
}

TEST (CabinetVoicing, BeforeAnyPreparationDesignsFor44100)
{
    CabinetVoicing lowPass, bell;

    EXPECT_NEAR (measuredVoicingDb (lowPass, { outOfTheWayHighPass, 1000.0f, 0.0f, 0.7f, 4200.0f }, 4200.0, 44100.0), -3.01f, 0.02f);
    EXPECT_NEAR (measuredVoicingDb (bell, { outOfTheWayHighPass, 2200.0f, -3.0f, 0.95f, outOfTheWayLowPass }, 2200.0, 44100.0), -3.0f, 0.01f);
}

TEST (CabinetVoicing, FiltersBothChannelsAlikeWithMemoriesOfTheirOwn)
{
    expectChannelsAlikeWithMemoriesOfTheirOwn ([]
    {
        auto voicing = std::make_unique<CabinetVoicing>();
        voicing->prepare (48000.0);
        voicing->update ({ 95.0f, 2200.0f, -3.0f, 0.95f, 4200.0f });
        return voicing;
    });
}

// Setting the voicing it already has, as a cabinet chosen again does, leaves the sound alone.
TEST (CabinetVoicing, SettingTheSameVoicingAgainKeepsTheFiltersMemory)
{
    const CabinetVoicingSettings studio { 95.0f, 2200.0f, -3.0f, 0.95f, 4200.0f };

    expectBlocksToGiveWhatOneBlockGives ([&studio]
    {
        auto voicing = std::make_unique<CabinetVoicing>();
        voicing->prepare (44100.0);
        voicing->update (studio);
        return voicing;
    },
    [&studio] (CabinetVoicing& voicing) { voicing.update (studio); });
}
