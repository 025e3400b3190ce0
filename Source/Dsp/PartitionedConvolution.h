#pragma once

#include "InputSilence.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

/** The cabinet's convolution engine: uniformly partitioned, zero latency, every block gets its
    full output whatever its length.

    Each 128-sample partition of the response is one 256-point spectrum, kept with its real and
    imaginary parts apart so the multiply-adds run on whole vectors. The spectra of the past
    input sit in one contiguous ring per channel, and a response with a single channel is held
    once and read once per block for every channel it plays on. Per 128-sample block a channel
    pays one forward and one inverse 256-point transform and one multiply-add per partition.

    A block shorter than a partition is answered at once: the partition being filled is
    transformed as it stands, and the past partitions' contribution, summed once when the
    partition began, is reused until it is full.

    Everything is allocated and planned by the constructor, which must run off the audio thread;
    process and reset never allocate, lock or wait. */
class PartitionedConvolution final
{
public:
    static constexpr int partitionSize = 128;

    /** response: the taps, at the processing rate, with their final gain. One channel is played
        on every processed channel; with two, channel c plays response channel c. */
    PartitionedConvolution (const juce::AudioBuffer<float>& response, int numChannels);
    ~PartitionedConvolution();

    /** Forgets all past input. */
    void reset() noexcept;

    /** Whether the input has been silent long enough for every past input to have left the
        ring: the engine then holds exactly what a reset leaves, and silent blocks pass it by. */
    bool isAtRest() const noexcept          { return inputSilence.isAtRest(); }

    /** Convolves the block in place. Channels beyond the ones it was built for are left alone. */
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

    int getResponseLength() const noexcept  { return responseLength; }
    int getNumChannels() const noexcept     { return numChannels; }

private:
    struct Storage;

    void beginPartition (int channels) noexcept;
    void convolveChannel (int channel, float* samples, int numSamples) noexcept;
    void endPartition() noexcept;
    void clearMemory() noexcept;

    const int responseLength, numChannels, numPartitions, numResponseChannels;
    std::unique_ptr<Storage> storage;
    int newestPartition = 0, positionInPartition = 0;
    InputSilence inputSilence;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PartitionedConvolution)
};
