#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Readies a restored parameter tree for the parameter state to take: a value that is not a
    number is dropped, so that parameter takes its default (JUCE's range clamping would let NaN
    through to the audio), and a parameter the tree does not mention keeps its present value
    (JUCE would reset it to its default). */
void makeRestoredParametersSafe (juce::ValueTree& restored, const juce::AudioProcessorValueTreeState& apvts);
