// The amp stage's block code is the per-sample code it replaces: the vectorised waveshaper within a
// few float roundings of the C library's tanhf on every voice and every block length, with the
// same samples from every instruction set the processor offers; the standard chain's fused input
// gain and the blockwise compressor sample for sample what they replace.

#include "Dsp/AmpCompressor.h"
#include "Dsp/AmpStageKernels.h"
#include "Dsp/AmpVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct WaveshaperCase
{
    // 0 selects the clean shaper, 1 the full one and any other value the hi-gain one, as in
    // shapeOneSample.
    int ampModel;
    float gain;
    int numSamples;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the type
// it prints.
void PrintTo (const WaveshaperCase& c, std::ostream* out) { *out << "amp " << c.ampModel << " at gain " << c.gain << ", " << c.numSamples << " samples"; }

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

// The per-sample side of the comparisons. It leaves out the input gain, so a caller that wants it
// must multiply x first; hardness matters to the clean voice alone.
float shapeOneSample (int ampModel, const AmpVoiceSettings& voice, float x)
{
    return ampModel == 0 ? shapeCleanSample (x, voice.drive, voice.hardness)
         : ampModel == 1 ? shapeFullSample (x, voice.drive)
                         : shapeHiGainSample (x, voice.drive);
}

class BlockWaveshaper : public ::testing::TestWithParam<WaveshaperCase> {};

TEST_P (BlockWaveshaper, FollowsThePerSampleShaperWithinFloatRounding)
{
    const auto& shaperCase = GetParam();
    const auto voice = computeAmpVoiceSettings (shaperCase.ampModel, shaperCase.gain);
    auto samples = sweep (shaperCase.numSamples);
    // The shaper overwrites its buffer, so the unshaped samples have to be copied before the call.
    const auto input = samples;

    applyAmpWaveshaper (shaperCase.ampModel, voice, samples.data(), shaperCase.numSamples);

    // The limit is absolute: for outputs between 0.5 and 1, where neighbouring floats lie about
    // 6e-8 apart, it allows some eight steps.
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR (samples[i], shapeOneSample (shaperCase.ampModel, voice, input[i]), 5.0e-7f) << "sample " << i;
}

TEST_P (BlockWaveshaper, StandardChainFoldsTheInputGainInWithoutChangingASample)
{
    const auto& shaperCase = GetParam();
    const auto voice = computeAmpVoiceSettings (shaperCase.ampModel, shaperCase.gain);
    auto fused = sweep (shaperCase.numSamples);
    auto separate = fused;

    applyInputGainAndWaveshaper (shaperCase.ampModel, voice, fused.data(), shaperCase.numSamples);

    for (auto& sample : separate)
        sample = shapeOneSample (shaperCase.ampModel, voice, sample * voice.inputGain);

    EXPECT_EQ (fused, separate);
}

#if defined (__x86_64__) || defined (_M_X64)
TEST_P (BlockWaveshaper, GivesTheSameSamplesOnEveryInstructionSet)
{
    const auto& shaperCase = GetParam();
    const auto voice = computeAmpVoiceSettings (shaperCase.ampModel, shaperCase.gain);
    const auto input = sweep (shaperCase.numSamples);

    auto baseline = input;
    // SSE2 belongs to every x86-64 processor, so this version can run without a check and serves
    // as the yardstick for the wider ones.
    AmpWaveshaperKernel {} (xsimd::sse2 {}, shaperCase.ampModel, voice, voice.inputGain, baseline.data(), shaperCase.numSamples);

    // Asked of the processor at run time, because running an instruction set it lacks would crash
    // the test. With neither AVX2 nor AVX-512 nothing is compared and the test passes.
    const auto available = xsimd::available_architectures();

    if (available.avx2)
    {
        auto wider = input;
        AmpWaveshaperKernel {} (xsimd::avx2 {}, shaperCase.ampModel, voice, voice.inputGain, wider.data(), shaperCase.numSamples);
        // Exact equality, so a result may not depend on whether 4, 8 or 16 floats are handled at
        // once, nor on how leftovers are treated. A multiply and add fused into one rounding in
        // just one version could change a last bit and fail here.
        EXPECT_EQ (wider, baseline) << "AVX2";
    }

    if (available.avx512f)
    {
        auto widest = input;
        AmpWaveshaperKernel {} (xsimd::avx512f {}, shaperCase.ampModel, voice, voice.inputGain, widest.data(), shaperCase.numSamples);
        EXPECT_EQ (widest, baseline) << "AVX-512";
    }
}
#endif

// Each voice runs at gains 0, 4 and 10. Lengths 64 and 128 fill whole vectors of every width, 7 is
// shorter than one AVX2 vector, and 17 leaves one sample over at widths 4, 8 and 16.
INSTANTIATE_TEST_SUITE_P (VoicesGainsAndLengths, BlockWaveshaper, ::testing::Values (
    WaveshaperCase { 0, 0.0f, 128 }, WaveshaperCase { 0, 4.0f, 1 },  WaveshaperCase { 0, 10.0f, 333 },
    WaveshaperCase { 1, 0.0f, 7 },   WaveshaperCase { 1, 4.0f, 128 }, WaveshaperCase { 1, 10.0f, 1000 },
    WaveshaperCase { 2, 0.0f, 17 },  WaveshaperCase { 2, 4.0f, 64 },  WaveshaperCase { 2, 10.0f, 333 }),
    [] (const auto& testCase)
    {
        // Test names must be unique and may not hold a decimal point, hence the cast: the second
        // full-voice case becomes FullGain4Length128. Two gains that differ only after the point
        // would clash at the same voice and length.
        return std::string (testCase.param.ampModel == 0 ? "Clean" : testCase.param.ampModel == 1 ? "Full" : "HiGain")
             + "Gain" + std::to_string ((int) testCase.param.gain) + "Length" + std::to_string (testCase.param.numSamples);
    });

//==============================================================================
struct CompressorCase
{
    int ampModel;
    int numChannels;
    int blockSize;
    // A linear factor, not decibels: 1.3335214 is +2.5 dB and 0.7079458 is -3 dB.
    float makeUpGain;
};

void PrintTo (const CompressorCase& c, std::ostream* out) { *out << "amp " << c.ampModel << ", " << c.numChannels << " channels in blocks of " << c.blockSize; }

class BlockCompressor : public ::testing::TestWithParam<CompressorCase> {};

// Both compressors get the same guitar-like bursts, loud enough to cross the threshold and long
// enough for attack and release to show; JUCE's output times the make-up gain is the reference.
TEST_P (BlockCompressor, GivesJucesCompressorSampleForSample)
{
    const auto& compressorCase = GetParam();
    const auto& dynamics = dynamicsForAmpVoice (compressorCase.ampModel);
    // The block size given here is the largest one to come; the last piece of a run may be
    // shorter.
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

    // Bursts of 3000 samples (62.5 ms) alternate between full level and a twentieth of it, four of
    // each. Channel 0 peaks at 0.9 and channel 1 at 0.7, so an envelope shared or swapped between
    // channels would show.
    for (int channel = 0; channel < compressorCase.numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            expected.setSample (channel, i, (0.9f - 0.2f * (float) channel) * std::sin (0.05f * (float) i)
                                                * (float) ((i / 3000) % 2 == 0 ? 1.0f : 0.05f));

    // Copied before the loop, since both compressors work in place and must start from the same
    // input.
    auto actual = expected;

    for (int start = 0; start < numSamples; start += compressorCase.blockSize)
    {
        // Blocks of 333 fit 72 times into 24000 and leave a last piece of 24. Both envelopes have
        // to carry on from one piece to the next.
        const auto length = std::min (compressorCase.blockSize, numSamples - start);
        // These blocks only refer to the buffers' memory, so processing a piece writes straight
        // into expected and actual.
        juce::dsp::AudioBlock<float> expectedBlock (expected), actualBlock (actual);
        auto expectedPiece = expectedBlock.getSubBlock ((size_t) start, (size_t) length);
        auto actualPiece = actualBlock.getSubBlock ((size_t) start, (size_t) length);

        reference.process (juce::dsp::ProcessContextReplacing<float> (expectedPiece));
        // JUCE's compressor has no make-up gain, so it is applied afterwards here, while
        // AmpCompressor takes it as an argument of process.
        expectedPiece.multiplyBy (compressorCase.makeUpGain);
        blockwise.process (actualPiece, compressorCase.makeUpGain);
    }

    // Stops at the first sample that differs, because a wrong envelope carries over into the
    // samples after it.
    for (int channel = 0; channel < compressorCase.numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i))
                << "channel " << channel << ", sample " << i;
}

// Blocks of a single sample test the state carried between calls at its hardest, and make-up gain
// 1 leaves the compressor's own output unscaled.
INSTANTIATE_TEST_SUITE_P (VoicesAndBlocks, BlockCompressor, ::testing::Values (
    CompressorCase { 0, 2, 128, 1.0f }, CompressorCase { 1, 1, 333, 1.3335214f }, CompressorCase { 2, 2, 1, 1.7782794f },
    CompressorCase { 2, 2, 1024, 0.7079458f }));
}
