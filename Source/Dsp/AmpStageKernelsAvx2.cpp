// The amp stage's block kernels compiled for one instruction set (see AmpStageKernels.h).
#define PELLMORA_AMP_STAGE_KERNEL_DEFINITIONS 1
#include "AmpStageKernels.h"

#if PELLMORA_AMP_STAGE_VECTORISED
PELLMORA_AMP_STAGE_KERNELS (, xsimd::avx2)
#endif
