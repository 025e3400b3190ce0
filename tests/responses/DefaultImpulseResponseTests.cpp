/*
 * Checks the cabinet impulse responses in the source tree against a table of target curves. Each
 * table row drives one round of the parameterised tests: the fixture loads the file, SetUp stops
 * the round if it could not be read, and the tests then look at its format, timing and spectrum.
 * Spectral checks go through Spectrum, which turns the samples into decibels per frequency bin
 * once and then answers level and peak queries. A last plain test ties the table to the program's
 * cabinet list and compares the presence peaks of the files with each other.
 */
#include "Responses/Cabinets.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
// The target curves of tools/make_impulse_responses.py, as far as a listener would notice
// them: where the low resonance and the presence peak sit, and where the notches dip.
struct DefaultCurve
{
    // Has to match the cabinet's impulseResponseFileName exactly, since the last test looks it up
    // by this text.
    const char* fileName;
    float presenceHz;
    std::array<float, 3> notchesHz;
};

void PrintTo (const DefaultCurve& testCase, std::ostream* out) { *out << testCase.fileName; }

constexpr DefaultCurve defaultCurves[] {
    { "OD-E112-G12-65-DYN-US-8-EL34-1.wav",          2000.0f, { 420.0f, 1250.0f, 6200.0f } },
    { "OD-E112-G12-65-DYN-US-8-6L6-1.wav",           3200.0f, { 600.0f, 1350.0f, 7000.0f } },
    { "TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav", 3600.0f, { 500.0f, 1150.0f, 6500.0f } },
    { "TF MATCH DC30 G12H 545 3 - Enhanced.wav",     2600.0f, { 380.0f, 1300.0f, 5800.0f } },
    { "TF MATCH DC30 G12H 57 1 - Top Boost.wav",     1750.0f, { 450.0f, 1050.0f, 5200.0f } },
    { "TF ORANGE 4X12 V30 545 3 - Enhanced.wav",     2350.0f, { 320.0f,  850.0f, 6000.0f } },
};

juce::File shippedFolder()
{
    // The path is fixed at compile time and points into the source tree, so the tests read the
    // files there and not an installed copy.
    return juce::File (PELLMORA_SOURCE_FOLDER).getChildFile ("Resources").getChildFile (impulseResponseFolderName);
}

struct ShippedResponse
{
    std::unique_ptr<juce::AudioFormatReader> reader;   // null when the file cannot be read
    juce::AudioBuffer<float> samples;
};

ShippedResponse readShipped (const char* fileName)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // createReaderFor hands over ownership and returns null for a missing or unknown file. The
    // samples then stay empty, so callers check the reader first.
    ShippedResponse shipped { std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (shippedFolder().getChildFile (fileName))), {} };

    if (shipped.reader != nullptr)
    {
        shipped.samples.setSize ((int) shipped.reader->numChannels, (int) shipped.reader->lengthInSamples);
        shipped.reader->read (&shipped.samples, 0, shipped.samples.getNumSamples(), 0, true, true);
    }

    return shipped;
}

/** The magnitude of a response in dB on a fine frequency grid (zero-padded FFT). */
class Spectrum
{
public:
    // Uses the first channel only and expects at most 65536 samples. At 48 kHz the bins are about
    // 0.73 Hz apart.
    Spectrum (const juce::AudioBuffer<float>& response, double sampleRateIn)
        : sampleRate (sampleRateIn)
    {
        juce::dsp::FFT fft (order);
        // The transform works in place and needs room for twice its size. The zeros after the
        // response are the padding that makes the grid fine.
        std::vector<float> data ((size_t) fft.getSize() * 2, 0.0f);
        std::copy_n (response.getReadPointer (0), response.getNumSamples(), data.begin());
        fft.performFrequencyOnlyForwardTransform (data.data(), true);

        // Keeps bins 0 to 32767, so a queried frequency must lie below half the sample rate.
        // Levels are not normalised; the tests use only differences between them.
        magnitudesDb.resize ((size_t) fft.getSize() / 2);
        for (size_t bin = 0; bin < magnitudesDb.size(); ++bin)
            magnitudesDb[bin] = juce::Decibels::gainToDecibels (data[bin], -200.0f);
    }

    // Takes the nearest bin without interpolation: 1000 Hz at 48 kHz is 1365.33, so bin 1365, at
    // about 999.8 Hz.
    float dbAt (double frequency) const { return magnitudesDb[binOf (frequency)]; }

    // The bin of the upper limit is left out. If the curve only rises or falls in the range, the
    // result is an edge of it and not a true peak.
    double peakBetween (double low, double high) const
    {
        const auto first = magnitudesDb.begin() + (std::ptrdiff_t) binOf (low);
        const auto last = magnitudesDb.begin() + (std::ptrdiff_t) binOf (high);
        return frequencyOf ((size_t) (std::max_element (first, last) - magnitudesDb.begin()));
    }

private:
    static constexpr int order = 16;

    size_t binOf (double frequency) const { return (size_t) std::lround (frequency * (1 << order) / sampleRate); }
    double frequencyOf (size_t bin) const { return (double) bin * sampleRate / (1 << order); }

    double sampleRate;
    std::vector<float> magnitudesDb;
};

class DefaultImpulseResponse : public ::testing::TestWithParam<DefaultCurve>
{
protected:
    void SetUp() override
    {
        // The file was already loaded by the member initialisers. A fatal failure here keeps the
        // test body from running and using a null reader.
        ASSERT_NE (reader, nullptr) << shippedFolder().getChildFile (GetParam().fileName).getFullPathName();
    }

    // Must be declared before the two references below, which bind to its members.
    ShippedResponse shipped = readShipped (GetParam().fileName);
    const std::unique_ptr<juce::AudioFormatReader>& reader = shipped.reader;
    const juce::AudioBuffer<float>& response = shipped.samples;
};

TEST_P (DefaultImpulseResponse, IsA24BitMonoFileOfATenthToAQuarterSecondAt48kHz)
{
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->numChannels, 1u);
    EXPECT_GE (reader->lengthInSamples, 4800);
    EXPECT_LE (reader->lengthInSamples, 12000);
}

TEST_P (DefaultImpulseResponse, StartsAtOnceLikeAMinimumPhaseResponse)
{
    const auto* samples = response.getReadPointer (0);
    const auto length = response.getNumSamples();
    // Compared by absolute value, so a negative spike counts as the peak too.
    const auto peak = std::max_element (samples, samples + length, [] (float a, float b) { return std::abs (a) < std::abs (b); });

    // The product of the samples with themselves is the sum of squares. Starting from 0.0 keeps
    // the sum in double, and end must not exceed the length.
    auto energyUpTo = [samples] (int end) { return std::inner_product (samples, samples + end, samples, 0.0); };

    EXPECT_LT (peak - samples, 48);                                  // within the first millisecond
    EXPECT_GT (energyUpTo (480), 0.95 * energyUpTo (length));        // nearly all within ten
    EXPECT_LT (std::abs (*peak), 1.0f);
}

TEST_P (DefaultImpulseResponse, MeetsItsTargetCurve)
{
    const auto& curve = GetParam();
    const Spectrum spectrum (response, reader->sampleRate);

    const auto resonance = spectrum.peakBetween (30.0, 200.0);
    EXPECT_GE (resonance, 70.0);
    EXPECT_LE (resonance, 130.0);

    const auto presence = spectrum.peakBetween (1500.0, 4000.0);
    // Within 8 percent: for 2000 Hz, anything from 1840 to 2160 Hz passes.
    EXPECT_NEAR (presence, curve.presenceHz, 0.08 * curve.presenceHz);
    EXPECT_GE (spectrum.dbAt (presence) - spectrum.dbAt (1000.0), 3.0f);

    EXPECT_GE (spectrum.dbAt (1000.0) - spectrum.dbAt (10000.0), 24.0f);

    // A notch is measured against the mean level 15 percent below and above it, so the general
    // slope of the curve largely cancels out. For 420 Hz the neighbours are 357 and 483 Hz.
    for (const auto notch : curve.notchesHz)
        EXPECT_LE (spectrum.dbAt (notch) - 0.5f * (spectrum.dbAt (0.85 * notch) + spectrum.dbAt (1.15 * notch)), -1.5f)
            << "notch at " << notch << " Hz";
}

INSTANTIATE_TEST_SUITE_P (Shipped, DefaultImpulseResponse, ::testing::ValuesIn (defaultCurves),
                          [] (const auto& instance)
                          {
                              // Test names may hold only letters, digits and underscores, so
                              // "OD-E112-G12-65-DYN-US-8-6L6-1.wav" becomes
                              // "ODE112G1265DYNUS86L61wav". The names must still differ after
                              // that.
                              return juce::File::createLegalFileName (instance.param.fileName)
                                         .retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
                                         .toStdString();
                          });

TEST (DefaultImpulseResponses, EveryCabinetFileIsShippedWithACurveOfItsOwn)
{
    for (const auto& cabinet : cabinets)
    {
        // A cabinet without a file name has no response to ship, so it needs no curve.
        if (cabinet.impulseResponseFileName == nullptr)
            continue;

        const auto isDocumented = std::any_of (std::begin (defaultCurves), std::end (defaultCurves), [&] (const auto& curve)
        {
            // Wrapped in a juce::String to compare the text; two plain pointers would be compared
            // by address.
            return juce::String (curve.fileName) == cabinet.impulseResponseFileName;
        });

        EXPECT_TRUE (isDocumented) << cabinet.name;
    }

    // The presence regions tell the six apart.
    std::vector<double> presencePeaks;

    for (const auto& curve : defaultCurves)
    {
        const auto shipped = readShipped (curve.fileName);
        ASSERT_NE (shipped.reader, nullptr) << curve.fileName;
        presencePeaks.push_back (Spectrum (shipped.samples, shipped.reader->sampleRate).peakBetween (1500.0, 4000.0));
    }

    // The 8 percent tolerance alone does not keep the files apart: targets of 2350 and 2600 Hz
    // would both accept a peak at 2450 Hz. Each pair is therefore compared once and must differ by
    // over 5 percent of the first peak.
    for (size_t a = 0; a < presencePeaks.size(); ++a)
        for (size_t b = a + 1; b < presencePeaks.size(); ++b)
            EXPECT_GT (std::abs (presencePeaks[a] - presencePeaks[b]), 0.05 * presencePeaks[a])
                << defaultCurves[a].fileName << " / " << defaultCurves[b].fileName;
}
} // namespace
