#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** What a response does to each frequency, as a player reads a cabinet's curve: its magnitude,
    averaged in power over the sixth of an octave around each of a row of frequencies spaced
    evenly in octaves, so the comb of the late sound does not hide the shape. One transform and
    a running sum: well under a millisecond for a cabinet's response, made once per response,
    never while painting. */
struct ResponseCurve
{
    std::vector<double> frequencies;   // Hz, rising
    std::vector<double> levelsDb;      // relative to the loudest point, so the highest is 0
};

/** The curve of the first channel, at numPoints frequencies from lowestHz to highestHz. */
ResponseCurve measureResponseCurve (const juce::AudioBuffer<float>& taps, double sampleRate,
                                    int numPoints = 96, double lowestHz = 40.0, double highestHz = 16000.0);
