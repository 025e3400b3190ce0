#pragma once

#include <cmath>

/** The amp's three voices; their values are the "amp_model" choice indices. */
enum class AmpVoice
{
    clean = 0,
    full = 1,
    hiGain = 2
};

/** The voice of an "amp_model" choice index; an index that names none is Hi-Gain. */
constexpr AmpVoice ampVoiceFromIndex (int index) noexcept
{
    return index >= 0 && index <= 2 ? static_cast<AmpVoice> (index) : AmpVoice::hiGain;
}

/** The per-block numbers of one amp voice. */
struct AmpVoiceSettings
{
    float inputGain;
    float drive;
    float hardness;     // only the Clean voice varies it; Full uses a constant, Hi-Gain none
    float makeupGain;
};

//==============================================================================
/** The voices' waveshapers, written once for one sample (float, through the C library's tanhf)
    and for a vector of samples (an xsimd batch, through xsimd's tanh): both do the same float
    operations in the same order. The shapers have no memory. */
template <typename Samples>
Samples shapeCleanSample (Samples x, Samples drive, Samples hardness) noexcept
{
    using std::abs, std::tanh;   // a batch finds xsimd's own through its type
    return 1.2f * tanh (((abs (x) * hardness + 1.0f) * x) * drive * 0.55f);
}

template <typename Samples>
Samples shapeFullSample (Samples x, Samples drive) noexcept
{
    using std::abs, std::tanh;
    return 1.2f * tanh (((abs (x) * 0.35f + 1.0f) * x) * drive * 0.5f);
}

template <typename Samples>
Samples shapeHiGainSample (Samples x, Samples drive) noexcept
{
    using std::tanh;
    return 1.35f * tanh (1.6f * tanh ((x * drive) * 0.45f));
}

/** Calls use (shape) once, where shape (x) is the voice's waveshaper at this block's drive (and
    hardness) for samples of type Samples, so a loop over a block chooses its voice only once. */
template <typename Samples, typename Use>
void withAmpWaveshaper (AmpVoice voice, const AmpVoiceSettings& settings, Use&& use) noexcept
{
    const Samples drive (settings.drive);

    switch (voice)
    {
        case AmpVoice::clean:
        {
            const Samples hardness (settings.hardness);
            use ([drive, hardness] (Samples x) { return shapeCleanSample (x, drive, hardness); });
            return;
        }
        case AmpVoice::full:
            use ([drive] (Samples x) { return shapeFullSample (x, drive); });
            return;
        case AmpVoice::hiGain:
            use ([drive] (Samples x) { return shapeHiGainSample (x, drive); });
            return;
    }
}

/** Multiplies samples by preGain, then shapes them with the voice's waveshaper, a sample at a
    time through the C library's tanhf. */
inline void waveshapeSamples (AmpVoice voice, const AmpVoiceSettings& settings, float preGain,
                              float* samples, int numSamples) noexcept
{
    withAmpWaveshaper<float> (voice, settings, [=] (auto shape)
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = shape (samples[i] * preGain);
    });
}
