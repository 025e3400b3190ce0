#include "Tuner.h"

#include "TunerSettings.h"

namespace
{
// Room for a fifth of a second of input beside the largest block: the analysis thread drains
// it every 40 ms.
constexpr double fifoSeconds = 0.2;

// A host that stops calling the plug-in (its transport stopped) leaves the last window in the
// detector: after a quarter of a second without input the tuner hears nothing, as it should.
constexpr int roundsUntilSilence = Tuner::readingsPerSecond / 4;
}

Tuner::Tuner()
    : juce::Thread ("PELLMORA tuner"),
      referenceHz (defaultTunerReferenceHz),
      mutes (defaultTunerMutes)
{
}

Tuner::~Tuner()
{
    stopThread (2000);
}

void Tuner::prepare (double sampleRate, int maximumBlockSize)
{
    const juce::ScopedLock analysisTurn (analysisLock);
    const auto size = (int) std::ceil (sampleRate * fifoSeconds) + juce::jmax (0, maximumBlockSize) + 1;
    fifoSamples.assign ((size_t) size, 0.0f);
    fifo.setTotalSize (size);
    detector.prepare (sampleRate);
}

void Tuner::capture (const juce::AudioBuffer<float>& block, int numInputChannels) noexcept
{
    if (! isOpen())
        return;

    const auto channels = juce::jmin (numInputChannels, block.getNumChannels());

    if (channels <= 0)
        return;

    // When the FIFO is full (the analysis thread was held up) the rest of the block is dropped.
    const auto scope = fifo.write (block.getNumSamples());
    const auto gain = 1.0f / (float) channels;

    const auto copy = [&] (int destination, int blockStart, int count)
    {
        if (count <= 0)
            return;

        auto* out = fifoSamples.data() + destination;
        juce::FloatVectorOperations::copyWithMultiply (out, block.getReadPointer (0, blockStart), gain, count);

        for (int channel = 1; channel < channels; ++channel)
            juce::FloatVectorOperations::addWithMultiply (out, block.getReadPointer (channel, blockStart), gain, count);
    };

    copy (scope.startIndex1, 0, scope.blockSize1);
    copy (scope.startIndex2, scope.blockSize1, scope.blockSize2);
}

void Tuner::setReferenceHz (int newReferenceHz) noexcept
{
    referenceHz = juce::jlimit (lowestTunerReferenceHz, highestTunerReferenceHz, newReferenceHz);
}

//==============================================================================
void Tuner::open()
{
    if (openDisplays++ == 0)
        startThread (juce::Thread::Priority::low);
}

void Tuner::close()
{
    jassert (isOpen());

    if (--openDisplays == 0)
    {
        signalThreadShouldExit();
        notify();   // out of its wait at once
        stopThread (2000);
        frequency = 0.0;
    }
}

void Tuner::run()
{
    {
        // What the FIFO still holds is from the last time the tuner was open.
        const juce::ScopedLock analysisTurn (analysisLock);
        fifo.read (fifo.getNumReady());
        detector.reset();
        roundsWithoutInput = 0;
    }

    while (! threadShouldExit())
    {
        analyseWaitingSamples();
        wait (1000 / readingsPerSecond);
    }
}

void Tuner::analyseWaitingSamples()
{
    const juce::ScopedLock analysisTurn (analysisLock);
    const auto scope = fifo.read (fifo.getNumReady());

    if (scope.blockSize1 + scope.blockSize2 == 0)
    {
        if (++roundsWithoutInput >= roundsUntilSilence)
            frequency = 0.0;

        return;
    }

    roundsWithoutInput = 0;
    detector.push (fifoSamples.data() + scope.startIndex1, scope.blockSize1);
    detector.push (fifoSamples.data() + scope.startIndex2, scope.blockSize2);
    frequency = detector.detect();
}
