#include "ShippedResponses.h"

#include "Dsp/CabinetModel.h"
#include "Responses/FactoryCabinetDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Built for Linux and for Windows (run under Wine): both builds must render every design to the
// same samples, so each holds the shipped files, written on Linux, to within 0.9e-6 of its own
// render. A 24-bit file is within 0.06e-6 of the render it was written from, so the two builds
// agree within 1e-6.
namespace
{
constexpr float shippedTolerance = 0.9e-6f;

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    auto largest = 0.0f;

    for (int n = 0; n < a.getNumSamples(); ++n)
        largest = std::max (largest, std::abs (a.getSample (0, n) - b.getSample (0, n)));

    return largest;
}
} // namespace

void PrintTo (const FactoryCabinetDesign& row, std::ostream* out) { *out << row.fileName; }

// Each shipped file is what the model renders from its design today: a change to the model or
// a design that is not written out again fails here.
class ShippedResponseFromItsDesign : public ::testing::TestWithParam<FactoryCabinetDesign>
{
};

TEST_P (ShippedResponseFromItsDesign, IsWhatTheModelRendersNow)
{
    const auto shipped = readShippedResponse (GetParam().fileName);
    ASSERT_NE (shipped.reader, nullptr);
    EXPECT_EQ (shipped.reader->sampleRate, cabinetDesignSampleRate);
    EXPECT_EQ (shipped.reader->numChannels, 1u);

    const auto rendered = renderCabinetDesign (GetParam().design);
    ASSERT_EQ (rendered.getNumSamples(), shipped.samples.getNumSamples());
    EXPECT_LE (largestDifference (rendered, shipped.samples), shippedTolerance);
}

INSTANTIATE_TEST_SUITE_P (Shipped, ShippedResponseFromItsDesign, ::testing::ValuesIn (factoryCabinetDesigns),
                          [] (const auto& instance) { return testNameOf (instance.param.fileName); });

// Every shipped file has its design, and every design its file.
TEST (FactoryCabinetDesigns, NameEveryShippedFile)
{
    ASSERT_EQ (factoryCabinetDesigns.size(), std::size (shippedResponseFiles));

    for (const auto* file : shippedResponseFiles)
        EXPECT_TRUE (std::any_of (factoryCabinetDesigns.begin(), factoryCabinetDesigns.end(),
                                  [file] (const auto& row) { return juce::String (row.fileName) == file; }))
            << file;
}

