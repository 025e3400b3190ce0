#include "ConvolutionKernels.h"

#include <algorithm>

#if PELLMORA_CONVOLUTION_VECTORISED
namespace
{
// Chooses the widest instruction set the processor offers once, when the module loads.
const auto pastPartitionsForThisProcessor = xsimd::dispatch<ConvolutionArchitectures> (PastPartitionsKernel {});
}

void sumPastPartitions (const PastPartitions& partitions) noexcept
{
    auto kernel = pastPartitionsForThisProcessor;
    kernel (partitions);
}

#else
// Other processors multiply and add a bin at a time.
void sumPastPartitions (const PastPartitions& p) noexcept
{
    std::fill (p.sums, p.sums + p.numChannels * p.spectrumFloats, 0.0f);

    for (int age = 1; age < p.numPartitions; ++age)
    {
        const auto slot = (p.newestSlot - age + p.numPartitions) % p.numPartitions;

        for (int c = 0; c < p.numChannels; ++c)
        {
            multiplyAddSpectrum (p.sums + c * p.spectrumFloats,
                                 p.inputRing + (c * p.numPartitions + slot) * p.spectrumFloats,
                                 p.response + (std::min (c, p.numResponseChannels - 1) * p.numPartitions + age) * p.spectrumFloats,
                                 p.binStride);
        }
    }
}

#endif
