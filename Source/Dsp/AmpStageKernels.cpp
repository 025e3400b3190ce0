#include "AmpStageKernels.h"

#if PELLMORA_AMP_STAGE_VECTORISED
namespace
{
// Chooses the widest instruction set the processor offers once, when the module loads.
const auto waveshaperForThisProcessor = xsimd::dispatch<AmpStageArchitectures> (AmpWaveshaperKernel {});
}

void waveshapeBlock (int ampModel, const AmpVoiceSettings& voice, float preGain, float* samples, int numSamples) noexcept
{
    auto kernel = waveshaperForThisProcessor;
    kernel (ampModel, voice, preGain, samples, numSamples);
}

#else
// Other processors shape a sample at a time.
void waveshapeBlock (int ampModel, const AmpVoiceSettings& voice, float preGain, float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = samples[i] * preGain;

        samples[i] = ampModel == 0 ? shapeCleanSample (x, voice.drive, voice.hardness)
                   : ampModel == 1 ? shapeFullSample (x, voice.drive)
                                   : shapeHiGainSample (x, voice.drive);
    }
}

#endif
