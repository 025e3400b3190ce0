#pragma once

#include "AmpWaveshapers.h"
#include "SaturationAntiderivatives.h"

#include <xsimd/xsimd.hpp>

#include <utility>

/** The amp voices' waveshapers over whole blocks, a vector of samples at a time, for one
    instruction set. Each instruction set's instantiation lives in a source file of its own that
    is compiled for that set (AmpStageKernelsSse2.cpp, …Avx2.cpp, …Avx512.cpp);
    AmpStageKernels.cpp picks the best one the processor runs, at run time.

    Every lane runs the one definition of the voice's waveshaper (AmpWaveshapers.h) on a batch of
    samples, so with xsimd's vectorised tanh in place of tanhf. The files are compiled without
    contraction into fused multiply-adds, so every instruction set gives the same samples. */

/** Multiplies samples by preGain, then shapes them with the voice's waveshaper. */
void waveshapeBlock (AmpVoice voice, const AmpVoiceSettings& settings, float preGain, float* samples, int numSamples) noexcept;

/** The voice's waveshaper with its saturation band-limited by its antiderivative F: each output
    is the saturation's mean over the straight line from the previous sample's argument u0 to
    this one's u1, (F (u1) - F (u0)) / (u1 - u0), the first-order antiderivative method of
    Parker, Zavalishin and Le Bivic. A near-square's edge then ramps over one sample instead of
    jumping within it, so what folds back is weaker by the ramp's sinc: the more, the lower it
    lands. Hi-Gain's whole saturation (both tanh) is averaged, through its tabulated
    antiderivative: averaging only the inner tanh would leave the outer one to sharpen the ramp
    again. It delays the sound by half a sample.

    samples holds interleaved frames of numChannels; arguments and antiderivativeRests have
    room for numChannels + numSamples floats each. The first numChannels arguments are the
    previous block's last frame's, which the stage keeps from block to block (0 for silence);
    the rests are scratch. */
void antialiasedWaveshapeBlock (AmpVoice voice, const AmpVoiceSettings& settings, float* samples, int numSamples,
                                int numChannels, float* arguments, float* antiderivativeRests) noexcept;

/** Below this step of the argument, the mean is the tanh of the midpoint instead: the two
    rounded log cosh values then differ by too few units to divide. Either way the error stays
    under about 1e-5. */
inline constexpr float antiderivativeMinimumStep = 0.01f;

//==============================================================================
struct AmpWaveshaperKernel
{
    template <class Arch>
    void operator() (Arch, AmpVoice voice, const AmpVoiceSettings& settings, float preGain, float* samples, int numSamples) const noexcept;
};

struct AntialiasedWaveshaperKernel
{
    template <class Arch>
    void operator() (Arch, AmpVoice voice, const AmpVoiceSettings& settings, float* samples, int numSamples,
                     int numChannels, float* arguments, float* antiderivativeRests) const noexcept;
};

#define PELLMORA_AMP_STAGE_KERNELS(declaration, Arch) \
    declaration template void AmpWaveshaperKernel::operator()<Arch> (Arch, AmpVoice, const AmpVoiceSettings&, float, float*, int) const noexcept; \
    declaration template void AntialiasedWaveshaperKernel::operator()<Arch> (Arch, AmpVoice, const AmpVoiceSettings&, float*, int, int, float*, float*) const noexcept;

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
template <class Batch, class VectorOperation, size_t numInputs, size_t... input>
inline void runOnTails (VectorOperation& vectorOperation, const float (&tails)[numInputs][Batch::size], float* output,
                        std::index_sequence<input...>) noexcept
{
    vectorOperation (Batch::load_aligned (tails[input])...).store_aligned (output);
}

// Writes vectorOperation (inputs...) to output over whole vectors of samples; the last few samples
// go through the same vector code, padded with zeros, so they come out exactly as in a full vector.
template <class Batch, class VectorOperation, class... Inputs>
inline void forEachVector (float* output, int numSamples, VectorOperation&& vectorOperation, const Inputs*... inputs) noexcept
{
    constexpr auto width = (int) Batch::size;
    int i = 0;

    for (; i + width <= numSamples; i += width)
        vectorOperation (Batch::load_unaligned (inputs + i)...).store_unaligned (output + i);

    if (i < numSamples)
    {
        alignas (64) float tails[sizeof... (Inputs)][Batch::size] = {};
        const float* sources[] { inputs... };

        // Plain loops: a library copy instantiated in a file compiled for a wider instruction
        // set could be the one the linker keeps for every other file too.
        for (size_t input = 0; input < sizeof... (Inputs); ++input)
            for (int j = i; j < numSamples; ++j)
                tails[input][j - i] = sources[input][j];

        alignas (64) float outputTail[Batch::size];
        runOnTails<Batch> (vectorOperation, tails, outputTail, std::make_index_sequence<sizeof... (Inputs)>());

        for (int j = i; j < numSamples; ++j)
            output[j] = outputTail[j - i];
    }
}

template <class Batch, class Shape>
inline void shapeBlock (float preGain, float* samples, int numSamples, Shape&& shape) noexcept
{
    const Batch gain (preGain);
    forEachVector<Batch> (samples, numSamples, [&] (Batch x) { return shape (x * gain); }, samples);
}

// The antiderivative of each saturation as slope * |u| + rest (u) (SaturationAntiderivatives.h).
template <class Batch>
struct TanhAntiderivative
{
    Batch slope() const noexcept            { return Batch (1.0f); }
    Batch rest (Batch u) const noexcept     { return xsimd::log1p (xsimd::exp (-2.0f * xsimd::abs (u))); }
};

template <class Batch>
struct HiGainAntiderivativePieces
{
    const HiGainAntiderivative& table;

    Batch slope() const noexcept            { return Batch (table.slope); }

    Batch rest (Batch u) const noexcept
    {
        using Indices = xsimd::batch<int32_t, typename Batch::arch_type>;
        const auto position = xsimd::min (xsimd::abs (u), Batch (HiGainAntiderivative::end)) * HiGainAntiderivative::piecesPerUnit;
        const auto piece = xsimd::min (xsimd::batch_cast<int32_t> (position), Indices (HiGainAntiderivative::numPieces - 1));
        const auto t = position - xsimd::batch_cast<float> (piece);

        return Batch::gather (table.constant.data(), piece)
             + t * (Batch::gather (table.linear.data(), piece)
                    + t * (Batch::gather (table.quadratic.data(), piece) + t * Batch::gather (table.cubic.data(), piece)));
    }
};

template <class Batch>
inline TanhAntiderivative<Batch> antiderivativeOf (TanhSaturation) noexcept                 { return {}; }

template <class Batch>
inline HiGainAntiderivativePieces<Batch> antiderivativeOf (HiGainSaturation) noexcept       { return { getHiGainAntiderivative() }; }

// The saturation's mean from u0 to u1, given the rests of its antiderivative there.
template <class Batch, class Saturation, class Antiderivative>
inline Batch meanBetween (Saturation saturation, const Antiderivative& antiderivative,
                          Batch u0, Batch u1, Batch rest0, Batch rest1) noexcept
{
    const auto step = u1 - u0;
    const auto mean = (antiderivative.slope() * (xsimd::abs (u1) - xsimd::abs (u0)) + (rest1 - rest0)) / step;
    const auto tooClose = xsimd::abs (step) < Batch (antiderivativeMinimumStep);

    if (xsimd::any (tooClose))
        return xsimd::select (tooClose, saturation (0.5f * (u0 + u1)), mean);

    return mean;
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

template <class Arch>
void AntialiasedWaveshaperKernel::operator() (Arch, AmpVoice voice, const AmpVoiceSettings& settings, float* samples,
                                              int numSamples, int numChannels, float* arguments,
                                              float* antiderivativeRests) const noexcept
{
    using Batch = xsimd::batch<float, Arch>;
    using namespace pellmoraAmpStage;

    withAmpVoiceParts<Batch> (voice, settings, [&] (auto argument, auto saturation, auto output)
    {
        const auto antiderivative = antiderivativeOf<Batch> (saturation);
        auto* newArguments = arguments + numChannels;

        // The previous frame's rests too, as this voice's saturation has them: the voice may
        // have changed since.
        forEachVector<Batch> (newArguments, numSamples, argument, samples);
        forEachVector<Batch> (antiderivativeRests, numChannels + numSamples,
                              [&antiderivative] (Batch u) { return antiderivative.rest (u); }, arguments);
        forEachVector<Batch> (samples, numSamples, [&] (Batch u0, Batch u1, Batch rest0, Batch rest1)
        {
            return output (meanBetween (saturation, antiderivative, u0, u1, rest0, rest1));
        }, arguments, newArguments, antiderivativeRests, antiderivativeRests + numChannels);
    });

    for (int channel = 0; channel < numChannels; ++channel)
        arguments[channel] = arguments[numSamples + channel];
}

#endif
