#pragma once

#include <juce_dsp/juce_dsp.h>

/** The cabinet convolution is prepared for at most this many samples per call, whatever the
    host announces. JUCE's convolution partitions its work for the largest block it was
    prepared for and pays a whole partition's transforms on every call, however few samples
    that call brings; a host that announces 8192 and then delivers 128 would make every block
    pay for 8192. 256 measured best over the block sizes hosts deliver (bench/README.md):
    64 and 128 cost 1.7 to 2.6 times as much per sample for blocks of 1000 and more, 512 costs
    1.3 to 1.8 times as much for blocks of 128 and 64. */
inline constexpr juce::uint32 maximumConvolutionChunk = 256;

/** The set-up the cabinet convolution is prepared with: the host's, with the block size
    limited to maximumConvolutionChunk. */
juce::dsp::ProcessSpec makeConvolutionSetup (const juce::dsp::ProcessSpec& hostSetup) noexcept;

//==============================================================================
/** Feeds a convolution prepared with makeConvolutionSetup a block of any length, in place, in
    consecutive pieces that never exceed what it was prepared for. The result is the same
    convolution as one call over the whole block, up to float rounding, and adds no latency.

    Each piece also ends where the convolution's partition ends, so a block whose length is not
    a multiple of the partition (a host delivering 1000) does not pay a partition's transforms
    twice per piece. The position within the partition is counted from the last prepare; after
    the convolution swaps in a newly loaded response mid-stream it may count from elsewhere,
    which costs speed, never correctness.
*/
class ConvolutionChunks final
{
public:
    /** Call right after every prepare of the convolution, with the same set-up. */
    void prepare (const juce::dsp::ProcessSpec& convolutionSetup) noexcept;

    void process (juce::dsp::Convolution& convolution, const juce::dsp::AudioBlock<float>& block) noexcept;

    size_t getChunkSize() const noexcept { return chunkSize; }

private:
    size_t chunkSize = maximumConvolutionChunk, partitionSize = maximumConvolutionChunk, positionInPartition = 0;
};
