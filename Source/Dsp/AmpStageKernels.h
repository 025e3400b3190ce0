#pragma once

#include "AmpWaveshapers.h"

#include <xsimd/xsimd.hpp>

/** The amp voices' waveshapers over whole blocks, a vector of samples at a time, for one
    instruction set. Each instruction set's instantiation lives in a source file of its own that
    is compiled for that set (AmpStageKernelsSse2.cpp, …Avx2.cpp, …Avx512.cpp);
    AmpStageKernels.cpp picks the best one the processor runs, at run time.

    Every lane runs the one definition of the voice's waveshaper (AmpWaveshapers.h) on a batch of
    samples, so with xsimd's vectorised tanh in place of tanhf. The files are compiled without
    contraction into fused multiply-adds, so every instruction set gives the same samples. */

/** Multiplies samples by preGain, then shapes them with the voice's waveshaper. */
void waveshapeBlock (AmpVoice voice, const AmpVoiceSettings& settings, float preGain, float* samples, int numSamples) noexcept;

//==============================================================================
struct AmpWaveshaperKernel
{
    template <class Arch>
    void operator() (Arch, AmpVoice voice, const AmpVoiceSettings& settings, float preGain, float* samples, int numSamples) const noexcept;
};

#define PELLMORA_AMP_STAGE_KERNELS(declaration, Arch) \
    declaration template void AmpWaveshaperKernel::operator()<Arch> (Arch, AmpVoice, const AmpVoiceSettings&, float, float*, int) const noexcept;

#if defined (__x86_64__) || defined (_M_X64)
 #define PELLMORA_AMP_STAGE_VECTORISED 1
 using AmpStageArchitectures = xsimd::arch_list<xsimd::avx512f, xsimd::avx2, xsimd::sse2>;
 PELLMORA_AMP_STAGE_KERNELS (extern, xsimd::avx512f)
 PELLMORA_AMP_STAGE_KERNELS (extern, xsimd::avx2)
 PELLMORA_AMP_STAGE_KERNELS (extern, xsimd::sse2)
#endif

//==============================================================================
#ifdef PELLMORA_AMP_STAGE_KERNEL_DEFINITIONS

namespace pellmoraAmpStage
{
// Runs vectorOperation (first, second) over whole vectors of samples; the last few samples go
// through the same vector code, padded, so they come out exactly as in a full vector.
template <class Batch, class VectorOperation>
inline void forEachVector (const float* first, float* second, int numSamples, VectorOperation&& vectorOperation) noexcept
{
    constexpr auto width = (int) Batch::size;
    int i = 0;

    for (; i + width <= numSamples; i += width)
        vectorOperation (Batch::load_unaligned (first + i), Batch::load_unaligned (second + i)).store_unaligned (second + i);

    if (i < numSamples)
    {
        alignas (64) float firstTail[Batch::size] = {};
        alignas (64) float secondTail[Batch::size] = {};

        // Plain loops: a library copy instantiated in a file compiled for a wider instruction
        // set could be the one the linker keeps for every other file too.
        for (int j = i; j < numSamples; ++j)
        {
            firstTail[j - i] = first[j];
            secondTail[j - i] = second[j];
        }

        vectorOperation (Batch::load_aligned (firstTail), Batch::load_aligned (secondTail)).store_aligned (secondTail);

        for (int j = i; j < numSamples; ++j)
            second[j] = secondTail[j - i];
    }
}

template <class Batch, class Shape>
inline void shapeBlock (float preGain, float* samples, int numSamples, Shape&& shape) noexcept
{
    const Batch gain (preGain);
    forEachVector<Batch> (samples, samples, numSamples, [&] (Batch, Batch x) { return shape (x * gain); });
}
}

template <class Arch>
void AmpWaveshaperKernel::operator() (Arch, AmpVoice voice, const AmpVoiceSettings& settings, float preGain,
                                      float* samples, int numSamples) const noexcept
{
    using Batch = xsimd::batch<float, Arch>;

    withAmpWaveshaper<Batch> (voice, settings, [&] (auto shape)
    {
        pellmoraAmpStage::shapeBlock<Batch> (preGain, samples, numSamples, shape);
    });
}

#endif
