#pragma once

#include "AmpQuality.h"
#include "NoiseGateSetting.h"
#include "Dsp/CabinetDesign.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

/** A parameter value given on the command line, as a plain value (a choice as its index). */
struct ParameterSetting
{
    juce::String parameterID;
    float plainValue;
};

/** Everything one pellmora-render run needs to know. Parameters are applied after the state
    block, in the order they were typed, so an option always wins over the state. */
struct RenderOptions
{
    juce::File input;
    juce::File output;
    juce::File stateFile;   // none when it is the default File
    std::vector<ParameterSetting> parameters;
    std::optional<AmpQuality> quality;   // none: the state's, or Standard
    std::optional<NoiseGateSetting> gate;   // none: the state's, or Off
    std::optional<CabinetDesign> design;    // plays as the cabinet chosen; none: the state's, if any
    juce::File responseOutput;              // --write-response: the design's response alone, no render
    int bitsPerSample = 32;
    int blockSize = 512;
    bool quiet = false;
    bool showHelp = false;
    bool showDesignOptions = false;

    bool writesResponseOnly() const { return responseOutput != juce::File(); }
};

/** Either options, or a one-line error that says what was wrong with the command line. */
struct ParsedRenderOptions
{
    RenderOptions options;
    juce::String error;

    bool failed() const noexcept { return error.isNotEmpty(); }
};

/** Reads the arguments (without the program name). Parameter names, ranges and choices come
    from the processor's own parameter tree, so the command line can never disagree with the
    plug-in. Relative paths are taken from the current working directory. */
ParsedRenderOptions parseRenderOptions (const juce::StringArray& arguments,
                                        const juce::AudioProcessorValueTreeState& parameters);

/** The --help text: every option with its values and default. */
juce::String getRenderHelpText (const juce::AudioProcessorValueTreeState& parameters);
