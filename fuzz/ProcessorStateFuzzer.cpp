// Any bytes handed to the processor's setStateInformation, in process: afterwards every parameter
// is inside its range, the tuner's A4 within 415 to 466 Hz, so is a cabinet design the state
// brought, and the next block of audio is finite.
#include "FuzzCheck.h"
#include "PluginProcessor.h"
#include "Dsp/CabinetModel.h"
#include "Responses/Cabinets.h"
#include "Tuner/TunerSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;

// One session serves the whole run, so whatever an input leaves in the processor is still there
// when the next one is restored.
struct Session
{
    Session()
    {
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Declared before the processor because members are built in this order and destroyed in
    // reverse: JUCE is up before the processor exists and shuts down after it is gone.
    juce::ScopedJuceInitialiser_GUI juce;
    PellmoraAudioProcessor processor;
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
};

std::unique_ptr<Session> session;

void requireParametersInRange (PellmoraAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        requireThat (std::isfinite (value) && value >= 0.0f && value <= 1.0f, "a normalised parameter value left 0 to 1");

        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto& range = ranged->getNormalisableRange();
            // The pointer is dereferenced unchecked, so every ranged parameter must be registered
            // with apvts under its own ID. This value is in the parameter's own units, unlike the
            // 0 to 1 value above.
            const auto raw = processor.apvts.getRawParameterValue (ranged->getParameterID())->load();
            requireThat (std::isfinite (raw) && raw >= range.start && raw <= range.end, "a raw parameter value left its range");
        }
    }
}

void requireDesignInRange (PellmoraAudioProcessor& processor)
{
    // Having no design is a valid outcome and passes.
    if (const auto design = processor.getCabinetDesign())
    {
        requireThat (findCabinet (design->cabIndex) != nullptr, "a restored design plays as no cabinet");
        // Clamping changes only what lies outside the limits, so an unchanged design was already
        // within them.
        requireThat (clampedCabinetDesign (design->design) == design->design, "a restored design left its ranges");
    }
}

void requireFiniteBlock (Session& s)
{
    // The fixed seed gives every call the same noise, so a failing input can be replayed. Samples
    // are scaled from 0..1 to -1..1: 0.25 becomes -0.5.
    juce::Random noise (1);

    for (int channel = 0; channel < s.block.getNumChannels(); ++channel)
        for (int i = 0; i < blockSize; ++i)
            s.block.setSample (channel, i, noise.nextFloat() * 2.0f - 1.0f);

    s.processor.processBlock (s.block, s.midi);

    for (int channel = 0; channel < s.block.getNumChannels(); ++channel)
        for (int i = 0; i < blockSize; ++i)
            requireThat (std::isfinite (s.block.getSample (channel, i)), "the block after a restore is not finite");
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    session = std::make_unique<Session>();
    std::atexit ([] { session.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    // Checked before the cast to int below, which could not hold such a size. Returning -1 keeps
    // the input out of libFuzzer's corpus.
    if (size > (size_t) std::numeric_limits<int>::max())
        return -1;

    session->processor.setStateInformation (data, (int) size);
    requireParametersInRange (session->processor);

    const auto referenceHz = session->processor.getTuner().getReferenceHz();
    requireThat (referenceHz >= lowestTunerReferenceHz && referenceHz <= highestTunerReferenceHz, "the tuner's A4 left 415 to 466 Hz");
    requireDesignInRange (session->processor);
    requireFiniteBlock (*session);
    return 0;
}
