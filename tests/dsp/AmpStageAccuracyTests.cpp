// The amp stage must keep its sound: through every voice, at three settings each, the output may
// differ from the reference renders (tests/reference/README.md) by no more than 1e-4 relative RMS
// (-80 dB), and by no more than 1e-4 of full scale in any sample. The per-sample limit is the
// hard one: the tone stack's low shelf and the voicing high-pass are float IIR filters that turn
// a one-unit-in-the-last-place change upstream (a vectorised tanh or pow) into differences of up
// to 2e-4 at the settings with Bass, Treble and Volume at 10. The test prints what it measures.

#include "FileRenderer.h"
#include "RenderFixtures.h"

#include "../reference/ReferenceSettings.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
const juce::File referenceFolder = juce::File (PELLMORA_SOURCE_FOLDER).getChildFile ("tests/reference");

class AmpStageAccuracy : public ::testing::TestWithParam<int> {};

TEST_P (AmpStageAccuracy, MatchesTheReferenceRenderWithinTheAccuracyRule)
{
    const auto& setting = referenceAmpSettings[GetParam()];
    const auto reference = readWav (referenceFolder.getChildFile ("amp-stage-reference.wav"));
    ASSERT_EQ (reference.samples.getNumChannels(), (int) std::size (referenceAmpSettings));

    ScratchFolder scratch;
    RenderOptions options;
    options.input = referenceFolder.getChildFile ("di-excerpt.wav");
    options.output = scratch["rendered.wav"];
    options.blockSize = 128;
    options.quiet = true;
    options.parameters = { { "amp_model", setting.ampModel }, { "gain", setting.gain }, { "bass", setting.bass },
                           { "mid", setting.mid }, { "treble", setting.treble }, { "volume", setting.volume },
                           { "cab", 7.0f } };

    PellmoraAudioProcessor processor;
    RenderSummary summary;
    ASSERT_TRUE (renderFile (processor, options, summary, [] (double, double) {}).wasOk());

    const auto rendered = readWav (options.output);
    ASSERT_EQ (rendered.samples.getNumSamples(), reference.samples.getNumSamples());

    const auto* expected = reference.samples.getReadPointer (GetParam());
    ReferenceDifference difference;

    for (int channel = 0; channel < rendered.samples.getNumChannels(); ++channel)
        difference.add (rendered.samples.getReadPointer (channel), expected, (size_t) rendered.samples.getNumSamples());

    ASSERT_GT (difference.referenceEnergy, 0.0);
    difference.print (setting.name);

    EXPECT_LE (difference.relativeRms(), 1.0e-4);
    EXPECT_LE (difference.largestDifference, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (EveryVoice, AmpStageAccuracy, ::testing::Range (0, (int) std::size (referenceAmpSettings)),
                          [] (const auto& index) { return std::string (referenceAmpSettings[index.param].name); });
}
