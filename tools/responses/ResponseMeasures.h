#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** What tells a miked speaker's response from an equaliser's curve: leading silence cut (from
    the first sample within 40 dB of the peak), unit energy, a 65,536-point transform at 48 kHz,
    power averaged over fractional-octave bands around a 1/96-octave grid. Levels are in dB re a
    flat spectrum of equal energy. */
struct ResponseMeasures
{
    double roughness300To5kDb, roughness1To6kDb, peaksAndNotchesPerOctave;
    double fall20DbMs, fall40DbMs, shareIn2Ms, shareIn10Ms, lateShare500To1kHz;
    double groupDelaySpreadMs, lowResonanceHz, slope5To10kDbPerOctave;
    double level63HzDb, level100HzDb, level160HzDb, level250HzDb, level400HzDb, level630HzDb;
    double level1kHzDb, level1k6HzDb, level2k5HzDb, level4kHzDb, level6k3HzDb;
};

/** The measures of the first channel of a 48 kHz response. */
ResponseMeasures measureResponse (const juce::AudioBuffer<float>& response);

/** Where real guitar cabinets, close-miked, measure: each range spans what twenty measured 1x12,
    2x12 and 4x12 cabinets showed, a little narrowed where they strayed, and the low end where a
    closed box's thump sits and the low mids stay clear of honk. A response made from a smooth
    curve fails the roughness, ringing and decay rows. */
struct MeasureRange
{
    const char* name;
    double ResponseMeasures::*value;
    double low, high;
};

inline constexpr MeasureRange measureRanges[] {
    { "roughness 300 Hz-5 kHz, dB",             &ResponseMeasures::roughness300To5kDb,       1.2,    2.3 },
    { "roughness 1-6 kHz, dB",                  &ResponseMeasures::roughness1To6kDb,         1.2,    2.3 },
    { "peaks and notches per octave, 1-6 kHz",  &ResponseMeasures::peaksAndNotchesPerOctave, 1.5,    5.0 },
    { "time to fall 20 dB, ms",                 &ResponseMeasures::fall20DbMs,               5.0,   16.0 },
    { "time to fall 40 dB, ms",                 &ResponseMeasures::fall40DbMs,              20.0,   90.0 },
    { "energy in the first 2 ms",               &ResponseMeasures::shareIn2Ms,               0.85,   0.96 },
    { "energy in the first 10 ms",              &ResponseMeasures::shareIn10Ms,              0.97,   0.995 },
    { "500 Hz-1 kHz energy after 2 ms",         &ResponseMeasures::lateShare500To1kHz,       0.10,   0.30 },
    { "group-delay spread 200 Hz-5 kHz, ms",    &ResponseMeasures::groupDelaySpreadMs,       0.8,    3.0 },
    { "low resonance, Hz",                      &ResponseMeasures::lowResonanceHz,         105.0,  160.0 },
    { "slope 5-10 kHz, dB per octave",          &ResponseMeasures::slope5To10kDbPerOctave, -40.0,  -18.0 },
    { "1/3 octave at 63 Hz, dB re flat",        &ResponseMeasures::level63HzDb,            -20.0,    0.0 },
    { "1/3 octave at 100 Hz, dB re flat",       &ResponseMeasures::level100HzDb,             4.0,   14.0 },
    { "1/3 octave at 160 Hz, dB re flat",       &ResponseMeasures::level160HzDb,             3.0,   14.0 },
    { "1/3 octave at 250 Hz, dB re flat",       &ResponseMeasures::level250HzDb,             0.0,   10.0 },
    { "1/3 octave at 400 Hz, dB re flat",       &ResponseMeasures::level400HzDb,            -3.0,    5.0 },
    { "1/3 octave at 630 Hz, dB re flat",       &ResponseMeasures::level630HzDb,            -3.0,    6.0 },
    { "1/3 octave at 1 kHz, dB re flat",        &ResponseMeasures::level1kHzDb,             -4.0,    4.0 },
    { "1/3 octave at 1.6 kHz, dB re flat",      &ResponseMeasures::level1k6HzDb,            -1.0,    6.0 },
    { "1/3 octave at 2.5 kHz, dB re flat",      &ResponseMeasures::level2k5HzDb,             6.0,   11.0 },
    { "1/3 octave at 4 kHz, dB re flat",        &ResponseMeasures::level4kHzDb,              3.0,    9.0 },
    { "1/3 octave at 6.3 kHz, dB re flat",      &ResponseMeasures::level6k3HzDb,            -8.0,    3.0 },
};

/** Its magnitude smoothed over 1/fraction-octave bands at the 1/96-octave points from low to
    high Hz, in dB re a flat spectrum of equal energy. */
std::vector<double> smoothedCurveDb (const juce::AudioBuffer<float>& response, double low, double high, double fraction);

/** Its 1/3-octave levels at the standard centres from 100 Hz to 6.3 kHz. */
std::vector<double> thirdOctaveCurveDb (const juce::AudioBuffer<float>& response);

/** How far apart two curves sound: the RMS of their difference, their overall levels aside. */
double curveDistanceDb (const std::vector<double>& a, const std::vector<double>& b);
