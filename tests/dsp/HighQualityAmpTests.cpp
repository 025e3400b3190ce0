// The high-quality amp stage: what it buys (less aliasing), what it costs the host (latency,
// reported only while it runs), and that turning it on and off is as quiet as a knob move.

#include "AliasFigure.h"
#include "Dsp/CabinetVoicing.h"
#include "Dsp/HighQualityAmpStage.h"
#include "Dsp/ToneStack.h"
#include "ParameterValues.h"
#include "RenderFixtures.h"
#include "Responses/Cabinets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;
constexpr int studioCabinet = 7;   // no impulse response: the voicing filters

struct AmpSetting
{
    int voice;
    float gain;
};

void prepare (PellmoraAudioProcessor& processor, const AmpSetting& setting, int numChannels, AmpQuality quality)
{
    const auto layout = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    processor.setBusesLayout ({ { layout }, { layout } });
    setPlainValue (processor, "amp_model", (float) setting.voice);
    setPlainValue (processor, "gain", setting.gain);
    setPlainValue (processor, "cab", (float) studioCabinet);
    processor.setAmpQuality (quality);
    processor.prepareToPlay (sampleRate, blockSize);
}

/** Runs the audio through in blocks; before each block, changeBefore (block index) may change something. */
template <typename Change>
void processInBlocks (PellmoraAudioProcessor& processor, juce::AudioBuffer<float>& audio, Change&& changeBefore)
{
    juce::MidiBuffer midi;

    for (int start = 0, index = 0; start < audio.getNumSamples(); start += blockSize, ++index)
    {
        changeBefore (index);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                        juce::jmin (blockSize, audio.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
}

juce::AudioBuffer<float> render (const AmpSetting& setting, AmpQuality quality, juce::AudioBuffer<float> audio)
{
    PellmoraAudioProcessor processor;
    prepare (processor, setting, audio.getNumChannels(), quality);
    processInBlocks (processor, audio, [] (int) {});
    return audio;
}

float largestStep (const juce::AudioBuffer<float>& audio, int from, int to)
{
    float largest = 0.0f;

    for (int i = juce::jmax (1, from); i < to; ++i)
        largest = juce::jmax (largest, std::abs (audio.getSample (0, i) - audio.getSample (0, i - 1)));

    return largest;
}
}

//==============================================================================
TEST (HighQualityAmp, AliasesAtLeastTwentyDecibelsLessThanStandardOnHiGainAtFullGainOnE6)
{
    constexpr double e6 = 1318.51;
    const AmpSetting hiGainFull { 2, 10.0f };
    const auto sine = makeAliasTestSine (2, sampleRate, e6);

    const auto standard = measureAliasFigure (render (hiGainFull, AmpQuality::standard, sine), 0, sampleRate, e6);
    const auto highQuality = measureAliasFigure (render (hiGainFull, AmpQuality::high, sine), 0, sampleRate, e6);

    EXPECT_LE (highQuality, standard - 20.0) << "standard " << standard << " dB, high quality " << highQuality << " dB";
}

// The player's measure, the README's table: every voice at gain 5 and 10, the whole chain
// through "Studio IR". Before the stage was band-limited by its antiderivative and the compressor
// followed it at twice the rate, Hi-Gain at 10 measured -53.4 dB on E6 here, and -58.0 dB with
// the new stage but the compressor on the samples.
TEST (HighQualityAmp, EveryVoiceAliasesAtMostMinus63Point6DecibelsOnE4AndMinus60OnE6)
{
    struct Note
    {
        double frequency;
        double worstFigure;
    };

    for (const auto& [frequency, worstFigure] : { Note { 329.63, -63.6 }, Note { 1318.51, -60.0 } })
    {
        const auto sine = makeAliasTestSine (2, sampleRate, frequency);

        for (int voice = 0; voice < 3; ++voice)
        {
            for (const auto gain : { 5.0f, 10.0f })
            {
                SCOPED_TRACE ("voice " + std::to_string (voice) + " at gain " + std::to_string ((int) gain) + ", "
                              + std::to_string (frequency) + " Hz");
                EXPECT_LE (measureAliasFigure (render ({ voice, gain }, AmpQuality::high, sine), 0, sampleRate, frequency), worstFigure);
            }
        }
    }
}

// The stage on its own, heard through what follows it but the compressor: the tone stack and
// "Studio IR"'s voicing filters, which leave the audio band as it is and damp what folds near
// 20 kHz. (The compressor's peak detector rectifies at the host rate and so folds on its own, in
// either quality: the whole chain's figures are in the README.) With the stage at 8 times the
// rate without the antiderivative (Method { 3, false }, the old stage's factor) Hi-Gain at 10
// measures -54.9 dB here and fails.
TEST (HighQualityAmp, StageAliasesAtLeastSixtyTwoDecibelsBelowTheHarmonicsOnE6)
{
    constexpr double e6 = 1318.51;

    for (const auto voice : { AmpVoice::full, AmpVoice::hiGain })
    {
        for (const auto gain : { 5.0f, 10.0f })
        {
            SCOPED_TRACE (std::string (voice == AmpVoice::full ? "Full" : "Hi-Gain") + " at gain " + std::to_string ((int) gain));
            HighQualityAmpStage stage;
            ToneStack toneStack;
            CabinetVoicing voicing;
            stage.prepare (1, blockSize);
            toneStack.prepare (sampleRate);
            toneStack.update ({ 5.0f, 5.0f, 5.0f });
            voicing.prepare (sampleRate);
            voicing.update (cabinetVoicingFor (studioCabinet));

            auto sine = makeAliasTestSine (1, sampleRate, e6);
            const auto settings = computeAmpVoiceSettings (voice, gain);

            for (int start = 0; start < sine.getNumSamples(); start += blockSize)
            {
                auto block = juce::dsp::AudioBlock<float> (sine).getSubBlock ((size_t) start,
                                                                             (size_t) juce::jmin (blockSize, sine.getNumSamples() - start));
                stage.process (voice, settings, block);
                toneStack.process (block);
                voicing.process (block);
            }

            EXPECT_LE (measureAliasFigure (sine, 0, sampleRate, e6), -62.0);
        }
    }
}

TEST (HighQualityAmp, DelaysTheSoundByExactlyTheLatencyItReports)
{
    // Clean at gain 0 is nearly linear, so the two stages differ mainly by the delay.
    const AmpSetting nearlyLinear { 0, 0.0f };
    const auto signal = makeTestSignal (1, 16384);
    const auto standard = render (nearlyLinear, AmpQuality::standard, signal);
    const auto highQuality = render (nearlyLinear, AmpQuality::high, signal);

    PellmoraAudioProcessor processor;
    prepare (processor, nearlyLinear, 1, AmpQuality::high);
    const auto reported = processor.getLatencySamples();
    ASSERT_GT (reported, 0);

    int bestLag = -1;
    double bestError = 0.0;

    for (int lag = 0; lag < 64; ++lag)
    {
        double error = 0.0;

        for (int i = 4096; i < 16384 - 64; ++i)
            error += std::pow (highQuality.getSample (0, i + lag) - standard.getSample (0, i), 2.0);

        if (bestLag < 0 || error < bestError)
            std::tie (bestLag, bestError) = std::make_pair (lag, error);
    }

    EXPECT_EQ (bestLag, reported);
}

// The stage counts itself at rest (and clears what its filters hold) after this much silence: by
// then a full-scale burst through the hardest voice must long have rung out to exact zeros, so
// the clearing changes no sample.
TEST (HighQualityAmp, AFullScaleBurstRingsOutLongBeforeTheStageCountsItselfAtRest)
{
    const juce::ScopedNoDenormals noDenormals;   // as processBlock runs it
    HighQualityAmpStage stage;
    stage.prepare (2, blockSize);
    const auto settings = computeAmpVoiceSettings (AmpVoice::hiGain, 10.0f);

    juce::AudioBuffer<float> audio (2, 4 * HighQualityAmpStage::silenceToRest);
    audio.clear();
    const auto burst = blockSize * 4;
    juce::Random random (3);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < burst; ++i)
            audio.setSample (channel, i, 2.0f * random.nextFloat() - 1.0f);

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        stage.process (AmpVoice::hiGain, settings, juce::dsp::AudioBlock<float> (audio).getSubBlock ((size_t) start, blockSize));

    auto lastSound = 0;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (audio.getSample (channel, i) != 0.0f)
                lastSound = juce::jmax (lastSound, i - burst + 1);

    std::printf ("the high-quality stage rings for %d samples after a full-scale burst; at rest after %d\n",
                 lastSound, HighQualityAmpStage::silenceToRest);
    EXPECT_LT (lastSound, HighQualityAmpStage::silenceToRest / 4);
    EXPECT_TRUE (stage.isAtRest());
}

TEST (HighQualityAmp, ReportsLatencyOnlyWhileItRuns)
{
    struct Case
    {
        AmpQuality quality;
        bool offline;
        bool runs;
    };

    for (const auto& [quality, offline, runs] : { Case { AmpQuality::standard, false, false },
                                                  Case { AmpQuality::standard, true, false },
                                                  Case { AmpQuality::high, false, true },
                                                  Case { AmpQuality::high, true, true },
                                                  Case { AmpQuality::highForOfflineRenders, false, false },
                                                  Case { AmpQuality::highForOfflineRenders, true, true } })
    {
        SCOPED_TRACE (getAmpQualityName (quality) + (offline ? ", offline" : ", real time"));
        PellmoraAudioProcessor processor;
        processor.setNonRealtime (offline);
        prepare (processor, { 2, 5.0f }, 2, quality);

        EXPECT_EQ (processor.getLatencySamples() > 0, runs);

        // Back to Standard from the menu: no latency at once.
        processor.setAmpQuality (AmpQuality::standard);
        EXPECT_EQ (processor.getLatencySamples(), 0);
    }
}

TEST (HighQualityAmp, ShapesAMonoChannelAsItShapesEachStereoChannel)
{
    const AmpSetting fullAtSeven { 1, 7.0f };
    auto stereo = makeTestSignal (2, 8192);
    stereo.copyFrom (1, 0, stereo, 0, 0, stereo.getNumSamples());
    juce::AudioBuffer<float> mono (1, stereo.getNumSamples());
    mono.copyFrom (0, 0, stereo, 0, 0, stereo.getNumSamples());

    const auto stereoOut = render (fullAtSeven, AmpQuality::high, stereo);
    const auto monoOut = render (fullAtSeven, AmpQuality::high, mono);

    for (int i = 0; i < mono.getNumSamples(); ++i)
    {
        ASSERT_EQ (monoOut.getSample (0, i), stereoOut.getSample (0, i)) << "sample " << i;
        ASSERT_EQ (stereoOut.getSample (1, i), stereoOut.getSample (0, i)) << "sample " << i;
    }
}

// The stage that is switched in starts from silence and is late by its latency; the block of
// the switch fades from one stage to the other, so the output never jumps more than the
// signal itself does from one sample to the next (give or take a tenth: the fade adds the slope
// of the difference between the two stages).
TEST (HighQualityAmp, SwitchingEitherWayIsNoLouderThanTheSignalsOwnSteps)
{
    const AmpSetting cleanHalf { 0, 5.0f };
    constexpr int switchBlock = 40, backBlock = 80, numBlocks = 120;

    auto sine = makeAliasTestSine (2, sampleRate, 220.0);
    sine.setSize (2, numBlocks * blockSize, true);

    PellmoraAudioProcessor processor;
    prepare (processor, cleanHalf, 2, AmpQuality::standard);
    processInBlocks (processor, sine, [&processor] (int index)
    {
        if (index == switchBlock)
            processor.setAmpQuality (AmpQuality::high);
        else if (index == backBlock)
            processor.setAmpQuality (AmpQuality::standard);
    });

    const auto steady = juce::jmax (largestStep (sine, 20 * blockSize, switchBlock * blockSize),
                                    largestStep (sine, 60 * blockSize, backBlock * blockSize));

    for (auto block : { switchBlock, backBlock })
    {
        SCOPED_TRACE (block);
        EXPECT_LE (largestStep (sine, block * blockSize - 1, (block + 1) * blockSize + 1), 1.1f * steady);
    }
}
