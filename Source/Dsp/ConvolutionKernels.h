#pragma once

#include <xsimd/xsimd.hpp>

/** The convolution's multiply-adds over split spectra, for one instruction set. Each instruction
    set's instantiation lives in a source file of its own compiled for it (ConvolutionKernelsSse2.cpp,
    …Avx2.cpp, …Avx512.cpp); ConvolutionKernels.cpp picks the best one the processor runs, at
    run time. Unlike the amp stage's kernels these may fuse multiply-adds: the convolution's
    result is only held to float rounding. */

/** Where the past partitions' spectra are and what they are summed into. Every spectrum is
    spectrumFloats long, real parts first, imaginary parts from binStride on; both are multiples
    of 16 floats. No alignment is assumed. */
struct PastPartitions
{
    float* sums;                  // [channel], overwritten
    const float* inputRing;       // [channel][slot]
    const float* response;        // [response channel][partition]
    int numChannels;              // 1 or 2
    int numResponseChannels;      // 1, or 2 for one response per channel
    int numPartitions;
    int newestSlot;               // the slot of the partition being filled: it is left out
    int binStride;
    int spectrumFloats;
};

/** sum += input × response, bin by bin, for two split spectra of binStride bins: the scalar
    multiply-add, for the newest partition and for processors without vector kernels. */
inline void multiplyAddSpectrum (float* __restrict sum, const float* __restrict input, const float* __restrict response,
                                 int binStride) noexcept
{
    for (int bin = 0; bin < binStride; ++bin)
    {
        const auto inputReal = input[bin], inputImag = input[binStride + bin];
        const auto responseReal = response[bin], responseImag = response[binStride + bin];

        sum[bin] += inputReal * responseReal - inputImag * responseImag;
        sum[binStride + bin] += inputReal * responseImag + inputImag * responseReal;
    }
}

/** sums[c] = the sum over ages 1 … numPartitions - 1 of input (newestSlot - age) times response
    partition (age), for every channel c. */
void sumPastPartitions (const PastPartitions& partitions) noexcept;

//==============================================================================
struct PastPartitionsKernel
{
    template <class Arch>
    void operator() (Arch, const PastPartitions& partitions) const noexcept;
};

#define PELLMORA_CONVOLUTION_KERNELS(declaration, Arch) \
    declaration template void PastPartitionsKernel::operator()<Arch> (Arch, const PastPartitions&) const noexcept;

#if defined (__x86_64__) || defined (_M_X64)
 #define PELLMORA_CONVOLUTION_VECTORISED 1
 using ConvolutionArchitectures = xsimd::arch_list<xsimd::avx512f, xsimd::fma3<xsimd::avx2>, xsimd::sse2>;
 PELLMORA_CONVOLUTION_KERNELS (extern, xsimd::avx512f)
 PELLMORA_CONVOLUTION_KERNELS (extern, xsimd::fma3<xsimd::avx2>)
 PELLMORA_CONVOLUTION_KERNELS (extern, xsimd::sse2)
#endif

//==============================================================================
#ifdef PELLMORA_CONVOLUTION_KERNEL_DEFINITIONS

namespace pellmoraConvolution
{
// Sixteen bins at a time, every partition summed in registers before one store: each spectrum is
// read once per block, and a response shared by both channels is loaded once for the two.
template <class Batch, size_t numChannels>
inline void sumPastPartitionsFor (const PastPartitions& p) noexcept
{
    constexpr int binsAtOnce = 16;
    constexpr size_t vectors = binsAtOnce / Batch::size;

    for (int bin = 0; bin < p.binStride; bin += binsAtOnce)
    {
        Batch real[numChannels][vectors], imag[numChannels][vectors];

        for (size_t c = 0; c < numChannels; ++c)
            for (size_t v = 0; v < vectors; ++v)
                real[c][v] = imag[c][v] = Batch (0.0f);

        for (int age = 1, slot = p.newestSlot; age < p.numPartitions; ++age)
        {
            slot = (slot == 0 ? p.numPartitions : slot) - 1;   // no division in the inner loop

            for (size_t c = 0; c < numChannels; ++c)
            {
                const auto channel = (int) c;
                const auto responseChannel = channel < p.numResponseChannels ? channel : p.numResponseChannels - 1;
                const auto* h = p.response + (responseChannel * p.numPartitions + age) * p.spectrumFloats + bin;
                const auto* x = p.inputRing + (channel * p.numPartitions + slot) * p.spectrumFloats + bin;

                for (size_t v = 0; v < vectors; ++v)
                {
                    const auto offset = v * Batch::size;
                    const auto hr = Batch::load_unaligned (h + offset), hi = Batch::load_unaligned (h + p.binStride + offset);
                    const auto xr = Batch::load_unaligned (x + offset), xi = Batch::load_unaligned (x + p.binStride + offset);

                    real[c][v] = xsimd::fma (xr, hr, xsimd::fnma (xi, hi, real[c][v]));
                    imag[c][v] = xsimd::fma (xr, hi, xsimd::fma (xi, hr, imag[c][v]));
                }
            }
        }

        for (size_t c = 0; c < numChannels; ++c)
        {
            auto* sum = p.sums + (int) c * p.spectrumFloats + bin;

            for (size_t v = 0; v < vectors; ++v)
            {
                real[c][v].store_unaligned (sum + v * Batch::size);
                imag[c][v].store_unaligned (sum + p.binStride + v * Batch::size);
            }
        }
    }
}
}

template <class Arch>
void PastPartitionsKernel::operator() (Arch, const PastPartitions& partitions) const noexcept
{
    using Batch = xsimd::batch<float, Arch>;

    if (partitions.numChannels == 1)
        pellmoraConvolution::sumPastPartitionsFor<Batch, 1> (partitions);
    else
        pellmoraConvolution::sumPastPartitionsFor<Batch, 2> (partitions);
}

#endif
