/*
 * Gives three filter pairs one design each from the knobs and runs them over a block in a single
 * pass. prepare() computes no coefficients, so a new rate takes effect only once update() follows
 * it; until then process() would run the earlier designs.
 */
#include "ToneStack.h"
#include "FilterCoefficients.h"

void ToneStack::prepare (double sampleRate) noexcept
{
    currentSampleRate = sampleRate;
    reset();
}

void ToneStack::reset() noexcept
{
    for (auto* filters : { &bassFilters, &midFilters, &trebleFilters })
        filters->reset();
}

void ToneStack::update (const Knobs& knobs) noexcept
{
    const auto rate = currentSampleRate;

    bassFilters.setDesign (FilterDesign::makeLowShelf (rate, cornerBelowNyquist (130.0f, rate), 0.707f,
                                                       knobToToneGain (knobs.bass)));
    midFilters.setDesign (FilterDesign::makePeakFilter (rate, cornerBelowNyquist (850.0f, rate), 0.8f,
                                                        knobToToneGain (knobs.mid)));
    trebleFilters.setDesign (FilterDesign::makeHighShelf (rate, cornerBelowNyquist (3100.0f, rate), 0.707f,
                                                          knobToToneGain (knobs.treble)));
}

void ToneStack::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    processInOnePass<3> ({ &bassFilters, &midFilters, &trebleFilters }, block);
}
