#include "AmpStageKernels.h"

#if PELLMORA_AMP_STAGE_VECTORISED
namespace
{
// Chooses the widest instruction set the processor offers once, when the module loads.
const auto waveshaperForThisProcessor = xsimd::dispatch<AmpStageArchitectures> (AmpWaveshaperKernel {});
}

void waveshapeBlock (AmpVoice voice, const AmpVoiceSettings& settings, float preGain, float* samples, int numSamples) noexcept
{
    auto kernel = waveshaperForThisProcessor;
    kernel (voice, settings, preGain, samples, numSamples);
}

#else
// Other processors shape a sample at a time.
void waveshapeBlock (AmpVoice voice, const AmpVoiceSettings& settings, float preGain, float* samples, int numSamples) noexcept
{
    waveshapeSamples (voice, settings, preGain, samples, numSamples);
}

#endif
