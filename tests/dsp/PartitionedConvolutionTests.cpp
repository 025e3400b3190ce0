// The cabinet's convolution engine must give every block the convolution of everything it has
// been fed with the response, with no latency, whatever lengths the host delivers: blocks of 1,
// odd sizes that straddle partitions, and blocks longer than many partitions. It is checked
// against the convolution sum computed directly in double precision.

#include "Dsp/ConvolutionKernels.h"
#include "Dsp/PartitionedConvolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
// Uniform noise from -1 up to 1, scaled at sample i by exp (-decayPerSample * i). The seed fixes
// the sequence, so a failure repeats, and the channels differ because one generator runs on
// through them.
juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, juce::int64 seed, float decayPerSample = 0.0f)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> noise (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            noise.setSample (channel, i, (2.0f * random.nextFloat() - 1.0f) * std::exp (-decayPerSample * (float) i));

    return noise;
}

// Input before sample 0 counts as silence, so output n sums only the taps up to k = n. The result
// stops at numSamples: the tail that would ring on after the input is not returned.
std::vector<double> convolveDirectly (const float* input, int numSamples, const float* response, int responseLength)
{
    std::vector<double> output ((size_t) numSamples, 0.0);

    for (int n = 0; n < numSamples; ++n)
        for (int k = 0; k < responseLength && k <= n; ++k)
            output[(size_t) n] += (double) input[n - k] * (double) response[k];

    return output;
}

struct EngineCase
{
    const char* name;
    int responseLength, responseChannels;
    // Must not be empty, since the turn is taken modulo its size, and the sizes must be positive
    // or the feeding loop would stop advancing.
    std::vector<int> blockSizes;   // delivered in turn, round and round
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// EngineCase.
void PrintTo (const EngineCase& c, std::ostream* out) { *out << c.name; }

class PartitionedConvolutionCase : public ::testing::TestWithParam<EngineCase> {};

TEST_P (PartitionedConvolutionCase, EqualsTheDirectConvolutionWithoutLatency)
{
    const auto& testCase = GetParam();
    constexpr int numChannels = 2, numSamples = 3000;

    // A decay of 4 / length brings a response of any length down to about exp (-4) = 0.018 at its
    // end, so the last taps still count in the sum.
    const auto response = makeNoise (testCase.responseChannels, testCase.responseLength, 3,
                                     4.0f / (float) testCase.responseLength);
    const auto input = makeNoise (numChannels, numSamples, 11);
    // The engine overwrites the block it is given, so the input is kept apart for the direct sum.
    auto signal = input;

    PartitionedConvolution engine (response, numChannels);
    EXPECT_EQ (engine.getResponseLength(), testCase.responseLength);

    // The sizes 333, 1, 64 and 1024 add up to 1422, so two rounds reach 2844 and the next block of
    // 333 is cut to the 156 samples left.
    for (int start = 0, turn = 0; start < numSamples; ++turn)
    {
        const auto length = juce::jmin (testCase.blockSizes[(size_t) turn % testCase.blockSizes.size()], numSamples - start);
        engine.process (juce::dsp::AudioBlock<float> (signal).getSubBlock ((size_t) start, (size_t) length));
        start += length;
    }

    for (int channel = 0; channel < numChannels; ++channel)
    {
        // A mono response serves both signal channels, as min (1, 0) = 0; a stereo one gives each
        // channel its own.
        const auto responseChannel = juce::jmin (channel, testCase.responseChannels - 1);
        const auto expected = convolveDirectly (input.getReadPointer (channel), numSamples,
                                                response.getReadPointer (responseChannel), testCase.responseLength);
        double largestDifference = 0.0, largestValue = 0.0;

        for (int i = 0; i < numSamples; ++i)
        {
            largestDifference = std::max (largestDifference, std::abs (signal.getSample (channel, i) - expected[(size_t) i]));
            largestValue = std::max (largestValue, std::abs (expected[(size_t) i]));
        }

        // The limit is relative to the loudest expected sample, because the output level varies
        // with the length of the response.
        EXPECT_LT (largestDifference, 1.0e-5 * largestValue) << "channel " << channel;
    }
}

// The lengths 127, 128 and 129 step across a partition boundary. OddBlocks ends its first blocks
// at samples 100, 127, 256 and 511, so they stop before, on and between multiples of 128. The
// lambda turns each name into a test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P (Cases, PartitionedConvolutionCase, ::testing::Values (
    EngineCase { "OneTap", 1, 1, { 128 } },
    EngineCase { "OnePartitionLessOne", 127, 1, { 64 } },
    EngineCase { "ExactlyOnePartition", 128, 2, { 128 } },
    EngineCase { "OnePartitionAndOneTap", 129, 1, { 1, 7, 200 } },
    EngineCase { "ManyPartitionsMonoResponse", 2500, 1, { 128 } },
    EngineCase { "ManyPartitionsStereoResponse", 2500, 2, { 333, 1, 64, 1024 } },
    EngineCase { "OddBlocks", 1000, 2, { 100, 27, 129, 255 } },
    EngineCase { "OneSampleAtATime", 300, 1, { 1 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (PartitionedConvolution, ResetForgetsThePastAndLeavesExtraChannelsAlone)
{
    const auto response = makeNoise (1, 700, 5, 0.01f);
    PartitionedConvolution engine (response, 1);

    auto first = makeNoise (2, 500, 8);
    const auto untouched = first;
    engine.process (juce::dsp::AudioBlock<float> (first));

    for (int i = 0; i < first.getNumSamples(); ++i)
        ASSERT_EQ (first.getSample (1, i), untouched.getSample (1, i));

    // After a reset the same input must come out exactly as it did from a new engine.
    auto again = untouched;
    engine.reset();
    engine.process (juce::dsp::AudioBlock<float> (again));

    for (int i = 0; i < again.getNumSamples(); ++i)
        ASSERT_EQ (again.getSample (0, i), first.getSample (0, i));
}

// A host may quit with an instance still alive, its cabinet designer rendering a response on
// another thread while the process's exit tears the statics down. An engine made and run then,
// after everything this process made since it started has been destroyed, must still convolve.
// The process that exits is a fresh one, so the engines made in it are its first.
void convolveAnImpulseOrFail()
{
    const auto response = makeNoise (1, 200, 9);
    PartitionedConvolution engine (response, 1);
    juce::AudioBuffer<float> impulse (1, 256);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    engine.process (juce::dsp::AudioBlock<float> (impulse));

    for (int i = 0; i < response.getNumSamples(); ++i)
        if (std::abs (impulse.getSample (0, i) - response.getSample (0, i)) > 1.0e-5f)
            std::_Exit (2);
}

TEST (PartitionedConvolution, ConvolvesWhileTheProcessExits)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT ({
        std::atexit (convolveAnImpulseOrFail);
        convolveAnImpulseOrFail();
        std::exit (0);
    }, ::testing::ExitedWithCode (0), "");
}

#if PELLMORA_CONVOLUTION_VECTORISED
// Every instruction set this processor has must sum the past partitions alike: the plug-in picks
// one at run time, and the others only run on other machines.
TEST (ConvolutionKernels, EveryInstructionSetSumsThePastPartitions)
{
    constexpr int binStride = 144, spectrumFloats = 2 * binStride, numPartitions = 5, numChannels = 2;
    const auto ring = makeNoise (1, numChannels * numPartitions * spectrumFloats, 21);
    const auto response = makeNoise (1, numPartitions * spectrumFloats, 22);

    std::vector<double> expected ((size_t) (numChannels * spectrumFloats), 0.0);
    const auto* x = ring.getReadPointer (0);
    const auto* h = response.getReadPointer (0);
    constexpr int newestSlot = 2;

    for (int channel = 0; channel < numChannels; ++channel)
        for (int age = 1; age < numPartitions; ++age)
            for (int bin = 0; bin < binStride; ++bin)
            {
                const auto* input = x + (channel * numPartitions + (newestSlot - age + numPartitions) % numPartitions) * spectrumFloats;
                const auto* part = h + age * spectrumFloats;
                auto* sum = expected.data() + channel * spectrumFloats;
                sum[bin] += (double) input[bin] * part[bin] - (double) input[binStride + bin] * part[binStride + bin];
                sum[binStride + bin] += (double) input[bin] * part[binStride + bin] + (double) input[binStride + bin] * part[bin];
            }

    const auto check = [&] (auto architecture, const char* name)
    {
        std::vector<float> sums ((size_t) (numChannels * spectrumFloats), 99.0f);
        PastPartitionsKernel {} (architecture, { sums.data(), x, h, numChannels, 1, numPartitions, newestSlot, binStride, spectrumFloats });

        for (size_t i = 0; i < sums.size(); ++i)
            ASSERT_NEAR (sums[i], expected[i], 1.0e-5) << name << ", float " << i;
    };

    const auto available = xsimd::available_architectures();
    check (xsimd::sse2 {}, "SSE2");

    if (available.fma3_avx2)
        check (xsimd::fma3<xsimd::avx2> {}, "AVX2 with FMA");

    if (available.avx512f)
        check (xsimd::avx512f {}, "AVX-512");
}
#endif
}
