/*
 * Shapes whole blocks, plainly or antialiased, behind the same two functions on every processor.
 * On x86-64 they forward to xsimd kernels; elsewhere loops over single floats do the work. The
 * antialiased form keeps its last frame in the caller's arguments array, which must therefore
 * survive from call to call.
 */
#include "AmpStageKernels.h"

#if PELLMORA_AMP_STAGE_VECTORISED
namespace
{
// Chooses the widest instruction set the processor offers once, when the module loads.
const auto waveshaperForThisProcessor = xsimd::dispatch<AmpStageArchitectures> (AmpWaveshaperKernel {});
const auto antialiasedWaveshaperForThisProcessor = xsimd::dispatch<AmpStageArchitectures> (AntialiasedWaveshaperKernel {});
}

void waveshapeBlock (AmpVoice voice, const AmpVoiceSettings& settings, float preGain, float* samples, int numSamples) noexcept
{
    // The copy carries the instruction set already chosen, so nothing is detected per block.
    auto kernel = waveshaperForThisProcessor;
    kernel (voice, settings, preGain, samples, numSamples);
}

void antialiasedWaveshapeBlock (AmpVoice voice, const AmpVoiceSettings& settings, float* samples, int numSamples,
                                int numChannels, float* arguments, float* antiderivativeRests) noexcept
{
    auto kernel = antialiasedWaveshaperForThisProcessor;
    kernel (voice, settings, samples, numSamples, numChannels, arguments, antiderivativeRests);
}

#else
// Other processors shape a sample at a time.
namespace
{
float slopeOfAntiderivative (TanhSaturation) noexcept        { return 1.0f; }
float slopeOfAntiderivative (HiGainSaturation) noexcept      { return getHiGainAntiderivative().slope; }

float restOfAntiderivative (TanhSaturation, float u) noexcept
{
    // log cosh u is |u| plus this, less a log 2 that cancels in differences. It stays between 0
    // and log 2, where cosh itself would overflow for large u.
    return std::log1p (std::exp (-2.0f * std::abs (u)));
}

float restOfAntiderivative (HiGainSaturation, float u) noexcept
{
    const auto& table = getHiGainAntiderivative();
    const auto position = std::min (std::abs (u), HiGainAntiderivative::end) * HiGainAntiderivative::piecesPerUnit;
    // Keeps the index inside the tables when |u| reaches end.
    const auto piece = (size_t) std::min ((int) position, HiGainAntiderivative::numPieces - 1);
    const auto t = position - (float) piece;
    return table.constant[piece] + t * (table.linear[piece] + t * (table.quadratic[piece] + t * table.cubic[piece]));
}
}

void waveshapeBlock (AmpVoice voice, const AmpVoiceSettings& settings, float preGain, float* samples, int numSamples) noexcept
{
    waveshapeSamples (voice, settings, preGain, samples, numSamples);
}

void antialiasedWaveshapeBlock (AmpVoice voice, const AmpVoiceSettings& settings, float* samples, int numSamples,
                                int numChannels, float* arguments, float* antiderivativeRests) noexcept
{
    withAmpVoiceParts<float> (voice, settings, [=] (auto argument, auto saturation, auto output)
    {
        // Lying behind the kept frame, arguments[i] is the same channel one frame before
        // arguments[numChannels + i]: in stereo, sample 5 goes to index 7 and its predecessor,
        // sample 3, is at 5.
        for (int i = 0; i < numSamples; ++i)
            arguments[numChannels + i] = argument (samples[i]);

        for (int i = 0; i < numChannels + numSamples; ++i)
            antiderivativeRests[i] = restOfAntiderivative (saturation, arguments[i]);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto u0 = arguments[i], u1 = arguments[numChannels + i];
            const auto step = u1 - u0;
            const auto restStep = antiderivativeRests[numChannels + i] - antiderivativeRests[i];

            // For tanh from 0 to 1 the rests are 0.693 and 0.127, so the mean is 1 - 0.566 =
            // 0.434. The midpoint branch also covers a step of 0, as in silence.
            samples[i] = output (std::abs (step) < antiderivativeMinimumStep
                                     ? saturation (0.5f * (u0 + u1))
                                     : (slopeOfAntiderivative (saturation) * (std::abs (u1) - std::abs (u0)) + restStep) / step);
        }
    });

    // numSamples counts all channels' samples, so the last frame starts at that index; an empty
    // block leaves the kept frame unchanged.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        arguments[channel] = arguments[numSamples + channel];
    }
}

#endif
