#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** How much of a rendered sine's output is not harmonics of the sine: the energy outside
    +-6 bins of every harmonic below Nyquist over the energy within them, in dB, from one Blackman-windowed
    65,536-point spectrum of the channel, starting one second in (so the compressor has settled).
    Aliases of clipping are exactly such inharmonic energy; the cleanest renders reach about -70 dB,
    the floor of the analysis. */
double measureAliasFigure (const juce::AudioBuffer<float>& rendered, int channel, double sampleRate, double sineFrequency);

/** Samples the figure needs: one second to settle plus the analysed stretch. */
int aliasFigureInputLength (double sampleRate);

/** Samples of the test sine: three seconds. */
int aliasTestSineLength (double sampleRate);

/** A sine of 0.35 peak on every channel, three seconds long. */
juce::AudioBuffer<float> makeAliasTestSine (int numChannels, double sampleRate, double sineFrequency);
