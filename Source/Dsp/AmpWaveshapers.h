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
    operations in the same order. The shapers have no memory.

    Every voice is output (saturation (argument (x))): a smooth warp of the sample, then the
    saturation, whose tanh turns a sine into a near-square with harmonics far past any sample
    rate, then a plain gain. A stage that band-limits the shaper (AmpStageKernels.h) replaces
    only the saturation, by its mean over the step from one argument to the next. */
template <typename Samples>
Samples cleanArgument (Samples x, Samples drive, Samples hardness) noexcept
{
    using std::abs;   // a batch finds xsimd's own through its type
    return ((abs (x) * hardness + 1.0f) * x) * drive * 0.55f;
}

template <typename Samples>
Samples fullArgument (Samples x, Samples drive) noexcept
{
    using std::abs;
    return ((abs (x) * 0.35f + 1.0f) * x) * drive * 0.5f;
}

template <typename Samples>
Samples hiGainArgument (Samples x, Samples drive) noexcept
{
    return (x * drive) * 0.45f;
}

/** Clean's and Full's saturation: tanh itself. */
struct TanhSaturation
{
    template <typename Samples>
    Samples operator() (Samples u) const noexcept
    {
        using std::tanh;
        return tanh (u);
    }
};

/** Hi-Gain's: a tanh driven into a second, softer one. */
struct HiGainSaturation
{
    template <typename Samples>
    Samples operator() (Samples u) const noexcept
    {
        using std::tanh;
        return 1.35f * tanh (1.6f * tanh (u));
    }
};

template <typename Samples>
Samples cleanAndFullOutput (Samples saturated) noexcept
{
    return 1.2f * saturated;
}

template <typename Samples>
Samples shapeCleanSample (Samples x, Samples drive, Samples hardness) noexcept
{
    return cleanAndFullOutput (TanhSaturation {} (cleanArgument (x, drive, hardness)));
}

template <typename Samples>
Samples shapeFullSample (Samples x, Samples drive) noexcept
{
    return cleanAndFullOutput (TanhSaturation {} (fullArgument (x, drive)));
}

template <typename Samples>
Samples shapeHiGainSample (Samples x, Samples drive) noexcept
{
    return HiGainSaturation {} (hiGainArgument (x, drive));
}

/** Calls use (argument, saturation, output) once, with the voice's three parts at this block's
    drive (and hardness) for samples of type Samples, so a loop over a block chooses its voice
    only once. */
template <typename Samples, typename Use>
void withAmpVoiceParts (AmpVoice voice, const AmpVoiceSettings& settings, Use&& use) noexcept
{
    const Samples drive (settings.drive);
    const auto cleanAndFull = [] (Samples saturated) { return cleanAndFullOutput (saturated); };

    switch (voice)
    {
        case AmpVoice::clean:
        {
            const Samples hardness (settings.hardness);
            use ([drive, hardness] (Samples x) { return cleanArgument (x, drive, hardness); }, TanhSaturation {}, cleanAndFull);
            return;
        }
        case AmpVoice::full:
            use ([drive] (Samples x) { return fullArgument (x, drive); }, TanhSaturation {}, cleanAndFull);
            return;
        case AmpVoice::hiGain:
            use ([drive] (Samples x) { return hiGainArgument (x, drive); }, HiGainSaturation {},
                 [] (Samples saturated) { return saturated; });
            return;
    }
}

/** Calls use (shape) once, where shape (x) is the voice's waveshaper at this block's drive (and
    hardness) for samples of type Samples. */
template <typename Samples, typename Use>
void withAmpWaveshaper (AmpVoice voice, const AmpVoiceSettings& settings, Use&& use) noexcept
{
    withAmpVoiceParts<Samples> (voice, settings, [&use] (auto argument, auto saturation, auto output)
    {
        use ([argument, saturation, output] (Samples x) { return output (saturation (argument (x))); });
    });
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
