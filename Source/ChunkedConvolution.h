#pragma once

#include <juce_dsp/juce_dsp.h>

/** The cabinet convolution is prepared for at most this many samples per call, whatever the
    host announces. JUCE's convolution partitions its work for the largest block it was
    prepared for and pays a whole partition's transforms on every call, however few samples
    that call brings; a host that announces 8192 and then delivers 128 would make every block
    pay for 8192. 256 measured cheapest on the grid in bench/README.md: smaller partitions
    multiply the per-call overhead of large blocks, larger ones make small blocks pay for
    samples they do not have. */
inline constexpr juce::uint32 maximumConvolutionChunk = 256;

/** The set-up the cabinet convolution is prepared with: the host's, with the block size
    limited to maximumConvolutionChunk. */
juce::dsp::ProcessSpec makeConvolutionSpec (const juce::dsp::ProcessSpec& hostSpec) noexcept;

/** Runs the convolution over the block in place, in consecutive pieces of at most chunkSize
    samples (the block size it was prepared with). The result is the same convolution as one
    call over the whole block, up to float rounding, and adds no latency. */
void convolveInChunks (juce::dsp::Convolution& convolution, const juce::dsp::AudioBlock<float>& block,
                       size_t chunkSize) noexcept;
