// The amp stage's block kernels compiled for one instruction set (see AmpStageKernels.h).
#define PELLMORA_AMP_STAGE_KERNEL_DEFINITIONS 1

// GCC 12's own AVX-512 intrinsics header starts some registers from a deliberately undefined
// value and then warns about it wherever they are used; nothing of ours is uninitialised.
#if defined (__GNUC__) && ! defined (__clang__)
 #pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include "AmpStageKernels.h"

#if PELLMORA_AMP_STAGE_VECTORISED
PELLMORA_AMP_STAGE_KERNELS (, xsimd::avx512f)
#endif
