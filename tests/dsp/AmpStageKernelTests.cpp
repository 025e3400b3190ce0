// The amp stage's block code is the per-sample code it replaces: the vectorised waveshaper within a
// few float roundings of the C library's tanhf on every voice and every block length, with the
// same samples from every instruction set the processor offers; the high-quality stage's
// band-limited shaper the saturation's exact mean over every step; the standard chain's fused input
// gain and the blockwise compressor sample for sample what they replace.

#include "Dsp/AmpCompressor.h"
#include "Dsp/AmpStageKernels.h"
#include "Dsp/AmpVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
const char* voiceName (AmpVoice voice)
{
    return voice == AmpVoice::clean ? "Clean" : voice == AmpVoice::full ? "Full" : "HiGain";
}

struct WaveshaperCase
{
    AmpVoice voice;
    float gain;
    int numSamples;
};

void PrintTo (const WaveshaperCase& c, std::ostream* out) { *out << voiceName (c.voice) << " at gain " << c.gain << ", " << c.numSamples << " samples"; }

// A sweep through and beyond the range a guitar signal reaches after the input gain.
std::vector<float> sweep (int numSamples)
{
    std::vector<float> samples ((size_t) numSamples);

    // The envelope climbs from 1/numSamples to 1, so the peaks grow towards 1.3. Sample 0 is sin
    // (0) = 0 at every length, which means the case of length 1 shapes a single zero.
    for (int i = 0; i < numSamples; ++i)
        samples[(size_t) i] = 1.3f * std::sin (0.37f * (float) i) * (float) (i + 1) / (float) numSamples;

    return samples;
}

float shapeOneSample (AmpVoice voice, const AmpVoiceSettings& settings, float x)
{
    return voice == AmpVoice::clean ? shapeCleanSample (x, settings.drive, settings.hardness)
         : voice == AmpVoice::full  ? shapeFullSample (x, settings.drive)
                                    : shapeHiGainSample (x, settings.drive);
}

std::string waveshaperCaseName (const ::testing::TestParamInfo<WaveshaperCase>& testCase)
{
    return std::string (voiceName (testCase.param.voice)) + "Gain" + std::to_string ((int) testCase.param.gain) + "Length" + std::to_string (testCase.param.numSamples);
}

class BlockWaveshaper : public ::testing::TestWithParam<WaveshaperCase> {};

TEST_P (BlockWaveshaper, FollowsThePerSampleShaperWithinFloatRounding)
{
    const auto& shaperCase = GetParam();
    const auto voice = computeAmpVoiceSettings (shaperCase.voice, shaperCase.gain);
    auto samples = sweep (shaperCase.numSamples);
    const auto input = samples;

    applyAmpWaveshaper (shaperCase.voice, voice, samples.data(), shaperCase.numSamples);

    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR (samples[i], shapeOneSample (shaperCase.voice, voice, input[i]), 5.0e-7f) << "sample " << i;
}

TEST_P (BlockWaveshaper, StandardChainFoldsTheInputGainInWithoutChangingASample)
{
    const auto& shaperCase = GetParam();
    const auto voice = computeAmpVoiceSettings (shaperCase.voice, shaperCase.gain);
    auto fused = sweep (shaperCase.numSamples);
    auto separate = fused;

    applyInputGainAndWaveshaper (shaperCase.voice, voice, fused.data(), shaperCase.numSamples);

    for (auto& sample : separate)
        sample = shapeOneSample (shaperCase.voice, voice, sample * voice.inputGain);

    EXPECT_EQ (fused, separate);
}

#if defined (__x86_64__) || defined (_M_X64)
TEST_P (BlockWaveshaper, GivesTheSameSamplesOnEveryInstructionSet)
{
    const auto& shaperCase = GetParam();
    const auto voice = computeAmpVoiceSettings (shaperCase.voice, shaperCase.gain);
    const auto input = sweep (shaperCase.numSamples);

    auto baseline = input;
    AmpWaveshaperKernel {} (xsimd::sse2 {}, shaperCase.voice, voice, voice.inputGain, baseline.data(), shaperCase.numSamples);

    const auto available = xsimd::available_architectures();

    if (available.avx2)
    {
        auto wider = input;
        AmpWaveshaperKernel {} (xsimd::avx2 {}, shaperCase.voice, voice, voice.inputGain, wider.data(), shaperCase.numSamples);
        EXPECT_EQ (wider, baseline) << "AVX2";
    }

    if (available.avx512f)
    {
        auto widest = input;
        AmpWaveshaperKernel {} (xsimd::avx512f {}, shaperCase.voice, voice, voice.inputGain, widest.data(), shaperCase.numSamples);
        EXPECT_EQ (widest, baseline) << "AVX-512";
    }
}
#endif

INSTANTIATE_TEST_SUITE_P (VoicesGainsAndLengths, BlockWaveshaper, ::testing::Values (
    WaveshaperCase { AmpVoice::clean, 0.0f, 128 }, WaveshaperCase { AmpVoice::clean, 4.0f, 1 },
    WaveshaperCase { AmpVoice::clean, 10.0f, 333 }, WaveshaperCase { AmpVoice::full, 0.0f, 7 },
    WaveshaperCase { AmpVoice::full, 4.0f, 128 },   WaveshaperCase { AmpVoice::full, 10.0f, 1000 },
    WaveshaperCase { AmpVoice::hiGain, 0.0f, 17 },  WaveshaperCase { AmpVoice::hiGain, 4.0f, 64 },
    WaveshaperCase { AmpVoice::hiGain, 10.0f, 333 }),
    waveshaperCaseName);

//==============================================================================
// The band-limited shaper of the high-quality stage: each output is the voice's saturation
// averaged over the step between two arguments, which double-precision integration gives
// directly; tiny steps take the midpoint instead, within the same error.
double meanOfSaturation (AmpVoice voice, double u0, double u1)
{
    const auto saturation = [voice] (double u) { return voice == AmpVoice::hiGain ? HiGainSaturation {} (u) : std::tanh (u); };

    if (std::abs (u1 - u0) < antiderivativeMinimumStep)
        return saturation (0.5 * (u0 + u1));

    // Simpson's rule on pieces of at most a 64th of a unit: far finer than the saturation bends.
    const auto pieces = 2 * (int) std::ceil (32.0 * std::abs (u1 - u0));
    const auto width = (u1 - u0) / pieces;
    auto sum = saturation (u0) + saturation (u1);

    for (int i = 1; i < pieces; ++i)
        sum += (i % 2 == 1 ? 4.0 : 2.0) * saturation (u0 + i * width);

    return sum * width / 3.0 / (u1 - u0);
}

// The voice's own argument (the warp before the saturation), as the per-sample shaper has it.
double argumentOf (AmpVoice voice, const AmpVoiceSettings& settings, float x)
{
    float argumentValue = 0.0f;
    withAmpVoiceParts<float> (voice, settings, [&] (auto argument, auto, auto) { argumentValue = argument (x); });
    return argumentValue;
}

class AntialiasedWaveshaper : public ::testing::TestWithParam<WaveshaperCase> {};

TEST_P (AntialiasedWaveshaper, GivesTheSaturationsMeanOverEveryStepOfItsArgument)
{
    const auto& shaperCase = GetParam();
    const auto voice = computeAmpVoiceSettings (shaperCase.voice, shaperCase.gain);
    const auto outputGain = shaperCase.voice == AmpVoice::hiGain ? 1.0 : 1.2;
    auto samples = sweep (shaperCase.numSamples);
    const auto input = samples;
    std::vector<float> arguments (samples.size() + 1, 0.0f), rests (samples.size() + 1);

    antialiasedWaveshapeBlock (shaperCase.voice, voice, samples.data(), shaperCase.numSamples, 1, arguments.data(), rests.data());

    auto previous = 0.0;

    for (size_t i = 0; i < samples.size(); ++i)
    {
        const auto argument = argumentOf (shaperCase.voice, voice, input[i]);
        EXPECT_NEAR (samples[i], outputGain * meanOfSaturation (shaperCase.voice, previous, argument), 2.0e-5)
            << "sample " << i << ", argument from " << previous << " to " << argument;
        previous = argument;
    }

    EXPECT_EQ (arguments[0], (float) previous) << "the last argument, kept for the next block";
}

#if defined (__x86_64__) || defined (_M_X64)
TEST_P (AntialiasedWaveshaper, GivesTheSameSamplesOnEveryInstructionSet)
{
    const auto& shaperCase = GetParam();
    const auto voice = computeAmpVoiceSettings (shaperCase.voice, shaperCase.gain);
    const auto input = sweep (2 * shaperCase.numSamples);   // stereo frames

    const auto shape = [&] (auto architecture)
    {
        auto samples = input;
        std::vector<float> arguments (samples.size() + 2, 0.1f), rests (samples.size() + 2);
        AntialiasedWaveshaperKernel {} (architecture, shaperCase.voice, voice, samples.data(), (int) samples.size(), 2,
                                        arguments.data(), rests.data());
        return samples;
    };

    const auto baseline = shape (xsimd::sse2 {});
    const auto available = xsimd::available_architectures();

    if (available.avx2)
    {
        EXPECT_EQ (shape (xsimd::avx2 {}), baseline) << "AVX2";
    }

    if (available.avx512f)
    {
        EXPECT_EQ (shape (xsimd::avx512f {}), baseline) << "AVX-512";
    }
}
#endif

INSTANTIATE_TEST_SUITE_P (VoicesGainsAndLengths, AntialiasedWaveshaper, ::testing::Values (
    WaveshaperCase { AmpVoice::clean, 0.0f, 128 }, WaveshaperCase { AmpVoice::clean, 10.0f, 333 },
    WaveshaperCase { AmpVoice::full, 4.0f, 7 },    WaveshaperCase { AmpVoice::full, 10.0f, 1000 },
    WaveshaperCase { AmpVoice::hiGain, 0.0f, 17 }, WaveshaperCase { AmpVoice::hiGain, 4.0f, 64 },
    WaveshaperCase { AmpVoice::hiGain, 10.0f, 333 }),
    waveshaperCaseName);

//==============================================================================
struct CompressorCase
{
    AmpVoice voice;
    int numChannels;
    int blockSize;
    // A linear factor, not decibels: 1.3335214 is +2.5 dB and 0.7079458 is -3 dB.
    float makeUpGain;
};

void PrintTo (const CompressorCase& c, std::ostream* out) { *out << voiceName (c.voice) << ", " << c.numChannels << " channels in blocks of " << c.blockSize; }

class BlockCompressor : public ::testing::TestWithParam<CompressorCase> {};

// Both compressors get the same guitar-like bursts, loud enough to cross the threshold and long
// enough for attack and release to show; JUCE's output times the make-up gain is the reference.
TEST_P (BlockCompressor, GivesJucesCompressorSampleForSample)
{
    const auto& compressorCase = GetParam();
    const auto& dynamics = dynamicsForAmpVoice (compressorCase.voice);
    const juce::dsp::ProcessSpec processSetup { 48000.0, (juce::uint32) compressorCase.blockSize, (juce::uint32) compressorCase.numChannels };

    juce::dsp::Compressor<float> reference;
    AmpCompressor blockwise;
    reference.prepare (processSetup);
    blockwise.prepare (processSetup);

    reference.setThreshold (dynamics.thresholdDb);   blockwise.setThreshold (dynamics.thresholdDb);
    reference.setRatio (dynamics.ratio);             blockwise.setRatio (dynamics.ratio);
    reference.setAttack (dynamics.attackMs);         blockwise.setAttack (dynamics.attackMs);
    reference.setRelease (dynamics.releaseMs);       blockwise.setRelease (dynamics.releaseMs);

    constexpr int numSamples = 24000;
    juce::AudioBuffer<float> expected (compressorCase.numChannels, numSamples);

    for (int channel = 0; channel < compressorCase.numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            expected.setSample (channel, i, (0.9f - 0.2f * (float) channel) * std::sin (0.05f * (float) i)
                                                * (float) ((i / 3000) % 2 == 0 ? 1.0f : 0.05f));

    auto actual = expected;

    for (int start = 0; start < numSamples; start += compressorCase.blockSize)
    {
        const auto length = std::min (compressorCase.blockSize, numSamples - start);
        juce::dsp::AudioBlock<float> expectedBlock (expected), actualBlock (actual);
        auto expectedPiece = expectedBlock.getSubBlock ((size_t) start, (size_t) length);
        auto actualPiece = actualBlock.getSubBlock ((size_t) start, (size_t) length);

        reference.process (juce::dsp::ProcessContextReplacing<float> (expectedPiece));
        expectedPiece.multiplyBy (compressorCase.makeUpGain);
        blockwise.process (actualPiece, compressorCase.makeUpGain);
    }

    for (int channel = 0; channel < compressorCase.numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i))
                << "channel " << channel << ", sample " << i;
}

INSTANTIATE_TEST_SUITE_P (VoicesAndBlocks, BlockCompressor, ::testing::Values (
    CompressorCase { AmpVoice::clean, 2, 128, 1.0f }, CompressorCase { AmpVoice::full, 1, 333, 1.3335214f },
    CompressorCase { AmpVoice::hiGain, 2, 1, 1.7782794f }, CompressorCase { AmpVoice::hiGain, 2, 1024, 0.7079458f }));
}

// A sine at a quarter of the rate, an eighth of a cycle off the grid: every sample lies at 0.707
// of its peak. On the samples the compressor hears 0.707; between them, as the high-quality
// stage has it, nearly the peak itself (the interpolator gives 0.97 of it this high), so its
// gain is within 3 % of a full-scale peak's against Hi-Gain's -14 dB threshold (a peak of 0.707
// would have 24 % more).
TEST (BlockCompressor, BetweenSamplesHearsAPeakThatFallsBetweenTwoSamples)
{
    const auto& dynamics = dynamicsForAmpVoice (AmpVoice::hiGain);
    constexpr int numSamples = 9600;

    const auto gainAtTheEnd = [&] (bool betweenSamples)
    {
        AmpCompressor compressor;
        compressor.prepare ({ 48000.0, (juce::uint32) numSamples, 1 });
        compressor.setThreshold (dynamics.thresholdDb);
        compressor.setRatio (dynamics.ratio);
        compressor.setAttack (dynamics.attackMs);
        compressor.setRelease (dynamics.releaseMs);

        juce::AudioBuffer<float> sine (1, numSamples);

        for (int i = 0; i < numSamples; ++i)
            sine.setSample (0, i, std::sin (juce::MathConstants<float>::halfPi * (float) i + juce::MathConstants<float>::pi / 4.0f));

        const auto lastInput = std::abs (sine.getSample (0, numSamples - 1));
        juce::dsp::AudioBlock<float> block (sine);
        compressor.process (block, 1.0f, betweenSamples);
        return std::abs (sine.getSample (0, numSamples - 1)) / lastInput;
    };

    const auto threshold = juce::Decibels::decibelsToGain (dynamics.thresholdDb);
    const auto gainForPeak = [&] (float peak) { return std::pow (peak / threshold, 1.0f / dynamics.ratio - 1.0f); };

    EXPECT_NEAR (gainAtTheEnd (false), gainForPeak (std::sqrt (0.5f)), 1.0e-3f);
    EXPECT_NEAR (gainAtTheEnd (true), gainForPeak (1.0f), 0.03f * gainForPeak (1.0f));
}
