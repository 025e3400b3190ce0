#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** What tells a miked speaker's response from an equaliser's curve, measured the way
    tools/responses/response_measures.py measures it (its opening comment gives the definitions):
    leading silence cut, unit energy, a 65,536-point transform at 48 kHz, power averaged over
    fractional-octave bands around a 1/96-octave grid. */
struct ResponseMeasures
{
    double roughness300To5kDb, roughness1To6kDb, peaksAndNotchesPerOctave;
    double fall20DbMs, fall40DbMs, shareIn2Ms, shareIn10Ms, lateShare500To1kHz;
    double groupDelaySpreadMs, lowResonanceHz, slope5To10kDbPerOctave;
    double level63HzDb, level1kHzDb, level1k6HzDb, level2k5HzDb, level4kHzDb, level6k3HzDb;
};

/** The measures of the first channel of a 48 kHz response. */
ResponseMeasures measureResponse (const juce::AudioBuffer<float>& response);

/** Its magnitude smoothed over 1/fraction-octave bands at the 1/96-octave points from low to
    high Hz, in dB re a flat spectrum of equal energy. */
std::vector<double> smoothedCurveDb (const juce::AudioBuffer<float>& response, double low, double high, double fraction);
