#pragma once

#include "PluginProcessor.h"
#include "RenderOptions.h"

#include <functional>

/** What a finished render has to tell the user besides success. */
struct RenderSummary
{
    double seconds = 0.0;
    juce::int64 clippedSamples = 0;   // only counted for integer output formats
};

/** Runs the input file through the processor with the options' state and parameters and
    writes the output WAV. The output appears only when everything was written; on failure
    the Result holds a one-line message and an existing output file is left untouched.
    onProgress is called after every block with the seconds of input done and in total. */
juce::Result renderFile (PellmoraAudioProcessor& processor,
                         const RenderOptions& options,
                         RenderSummary& summary,
                         const std::function<void (double, double)>& onProgress);

/** Opens a mono or stereo WAV, AIFF, FLAC or Ogg Vorbis file with a usable sample rate; on
    failure the Result says why, in one line. */
juce::Result openInputFile (const juce::File& input, std::unique_ptr<juce::AudioFormatReader>& reader);
