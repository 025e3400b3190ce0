/*
 * Designs three filters from a voicing's settings and runs them over a block in a single pass. A
 * new rate given to prepare reaches the filters only at the next update, which also refreshes the
 * ring length, so the order is prepare, update, process.
 */
#include "CabinetVoicing.h"
#include "FilterCoefficients.h"
#include "FilterRing.h"

#include <cmath>

void CabinetVoicing::prepare (double sampleRate) noexcept
{
    currentSampleRate = sampleRate;
    reset();
}

void CabinetVoicing::reset() noexcept
{
    for (auto* filters : { &cabHighPassFilters, &cabPeakFilters, &cabLowPassFilters })
        filters->reset();
}

void CabinetVoicing::update (const CabinetVoicingSettings& voicing) noexcept
{
    const auto fs = (float) currentSampleRate;

    cabHighPassFilters.setDesign (FilterDesign::makeHighPass (fs, cornerBelowNyquist (voicing.highPassHz, fs)));
    cabLowPassFilters.setDesign (FilterDesign::makeLowPass (fs, cornerBelowNyquist (voicing.lowPassHz, fs)));
    // The bell takes its gain as a linear factor: 6 dB becomes about 2.0.
    cabPeakFilters.setDesign (FilterDesign::makePeakFilter (fs, cornerBelowNyquist (voicing.peakHz, fs), voicing.peakQ,
                                                            std::pow (10.0f, voicing.peakGainDb / 20.0f)));

    // The filters run in series, so their ring lengths are added, starting again from zero at each
    // update.
    ringSamples = 0;

    for (const auto* filters : { &cabHighPassFilters, &cabPeakFilters, &cabLowPassFilters })
        ringSamples += getRingLength (filters->coefficients, 80.0f, (int) fs);
}

void CabinetVoicing::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    processInOnePass<3> ({ &cabHighPassFilters, &cabPeakFilters, &cabLowPassFilters }, block);
}
