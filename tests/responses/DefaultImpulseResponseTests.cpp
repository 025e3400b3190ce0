/*
 * Checks the impulse response files shipped for the cabinets, one parameterised run per file, for
 * format, length, an early peak and quickly spent energy. A separate test goes the other way, from
 * the cabinet table to the shipped list, so no cabinet names an unshipped file.
 */
#include "ShippedResponses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
class DefaultImpulseResponse : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so the bodies may dereference
        // the reader unchecked.
        ASSERT_NE (reader, nullptr) << shippedResponseFolder().getChildFile (GetParam()).getFullPathName();
    }

    // Read during construction, before SetUp runs; it stays declared first because the two
    // references below bind to its members.
    ShippedResponse shipped = readShippedResponse (GetParam());
    const std::unique_ptr<juce::AudioFormatReader>& reader = shipped.reader;
    const juce::AudioBuffer<float>& response = shipped.samples;
};

TEST_P (DefaultImpulseResponse, IsA24BitMonoFileOfATenthToAQuarterSecondAt48kHz)
{
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->numChannels, 1u);
    // At 48 kHz, 4800 samples last 0.1 s and 12000 last 0.25 s.
    EXPECT_GE (reader->lengthInSamples, 4800);
    EXPECT_LE (reader->lengthInSamples, 12000);
}

TEST_P (DefaultImpulseResponse, StartsAtOnceLikeAMinimumPhaseResponse)
{
    const auto* samples = response.getReadPointer (0);
    const auto length = response.getNumSamples();
    const auto peak = std::max_element (samples, samples + length, [] (float a, float b) { return std::abs (a) < std::abs (b); });

    // The 0.0 start value makes the sum of squares accumulate in double; an integer zero would
    // truncate every step.
    auto energyUpTo = [samples] (int end) { return std::inner_product (samples, samples + end, samples, 0.0); };

    EXPECT_LT (peak - samples, 48);                                  // within the first millisecond
    EXPECT_GT (energyUpTo (480), 0.95 * energyUpTo (length));        // nearly all within ten
    EXPECT_LT (std::abs (*peak), 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Shipped, DefaultImpulseResponse, ::testing::ValuesIn (shippedResponseFiles),
                          [] (const auto& instance) { return testNameOf (instance.param); });

TEST (DefaultImpulseResponses, EveryCabinetFileIsShipped)
{
    for (const auto& cabinet : cabinets)
    {
        if (cabinet.impulseResponseFileName == nullptr)
            continue;

        const auto isShipped = std::any_of (std::begin (shippedResponseFiles), std::end (shippedResponseFiles), [&] (const char* file)
        {
            return juce::String (file) == cabinet.impulseResponseFileName;
        });

        EXPECT_TRUE (isShipped) << cabinet.name;
    }
}
} // namespace
