/*
 * Makes a pure test tone and measures how much of a processed copy is no longer harmonics of that
 * tone. The measurement skips the first second, windows and transforms the stretch after it, and
 * sorts the energy of the spectrum bins into harmonic or other. Both halves must be given the same
 * tone frequency, or true harmonics count as aliases.
 */
#include "AliasFigure.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int fftOrder = 16;
constexpr int fftSize = 1 << fftOrder;
constexpr int binsAroundHarmonic = 6;
}

int aliasFigureInputLength (double sampleRate)
{
    return (int) sampleRate + fftSize;
}

int aliasTestSineLength (double sampleRate)
{
    return (int) (3.0 * sampleRate);
}

juce::AudioBuffer<float> makeAliasTestSine (int numChannels, double sampleRate, double sineFrequency)
{
    constexpr double amplitude = 0.35;
    juce::AudioBuffer<float> sine (numChannels, aliasTestSineLength (sampleRate));

    for (int i = 0; i < sine.getNumSamples(); ++i)
    {
        const auto value = (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * sineFrequency * i / sampleRate));

        for (int channel = 0; channel < numChannels; ++channel)
            sine.setSample (channel, i, value);
    }

    return sine;
}

double measureAliasFigure (const juce::AudioBuffer<float>& rendered, int channel, double sampleRate, double sineFrequency)
{
    const auto start = (int) sampleRate;
    jassert (rendered.getNumSamples() >= start + fftSize);

    // JUCE's frequency-only transform works in place and needs twice the FFT size; the samples
    // fill the first half, where the magnitudes come back.
    std::vector<float> spectrum (2 * fftSize, 0.0f);
    std::copy_n (rendered.getReadPointer (channel, start), fftSize, spectrum.begin());

    juce::dsp::WindowingFunction<float> window ((size_t) fftSize, juce::dsp::WindowingFunction<float>::blackman, false);
    window.multiplyWithWindowingTable (spectrum.data(), (size_t) fftSize);

    juce::dsp::FFT fft (fftOrder);
    fft.performFrequencyOnlyForwardTransform (spectrum.data());

    const auto binsPerHertz = fftSize / sampleRate;
    const auto nyquist = sampleRate / 2.0;
    double harmonicEnergy = 0.0, otherEnergy = 0.0;

    for (int bin = 1; bin <= fftSize / 2; ++bin)
    {
        const auto frequency = bin / binsPerHertz;
        const auto nearestHarmonic = std::round (frequency / sineFrequency) * sineFrequency;
        // At 48 kHz a bin is about 0.73 Hz wide, so a 1318.51 Hz sine falls at bin 1800.2 and bins
        // 1795 to 1806 count as its first harmonic.
        const auto isHarmonic = nearestHarmonic > 0.0 && nearestHarmonic < nyquist
                             && std::abs (bin - nearestHarmonic * binsPerHertz) <= binsAroundHarmonic;
        const auto energy = (double) spectrum[(size_t) bin] * spectrum[(size_t) bin];

        // The bins around DC hold the window's leakage of the offset, not the sine's tones.
        if (bin <= binsAroundHarmonic)
            continue;

        (isHarmonic ? harmonicEnergy : otherEnergy) += energy;
    }

    // Window and FFT scaling cancel in this ratio; one part in ten million gives -70 dB.
    return 10.0 * std::log10 (otherEnergy / harmonicEnergy);
}
