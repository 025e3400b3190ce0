#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** How much of a rendered sine's output is not harmonics of the sine: the energy outside
    +-6 bins of every harmonic over the energy within them, in dB, from one Blackman-windowed
    65,536-point spectrum of the channel, starting one second in (so the compressor has settled).
    Aliases of clipping are exactly such inharmonic energy; the cleanest renders reach about -70 dB,
    the floor of the analysis. */
double measureAliasFigure (const juce::AudioBuffer<float>& rendered, int channel, double sampleRate, double sineFrequency);

/** Samples the figure needs: one second to settle plus the analysed stretch. */
int aliasFigureInputLength (double sampleRate);

/** A sine at -9 dBFS on every channel, long enough for the figure. */
juce::AudioBuffer<float> makeAliasTestSine (int numChannels, double sampleRate, double sineFrequency);
