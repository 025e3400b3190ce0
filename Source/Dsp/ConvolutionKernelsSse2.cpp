// The convolution's kernels compiled for one instruction set (see ConvolutionKernels.h).
#define PELLMORA_CONVOLUTION_KERNEL_DEFINITIONS 1
#include "ConvolutionKernels.h"

#if PELLMORA_CONVOLUTION_VECTORISED
PELLMORA_CONVOLUTION_KERNELS (, xsimd::sse2)
#endif
