#pragma once

#include "AmpQuality.h"
#include "NoiseGateSetting.h"
#include "Tuner/TunerSettings.h"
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

/** Everything one pellmora-render run needs to know. The state file comes first, then the
    player's own preset (a whole state, so what was typed before it is gone), then the
    parameters in the order they were typed, so an option always wins over a state. */
struct RenderOptions
{
    juce::File input;
    juce::File output;
    juce::File stateFile;   // none when it is the default File
    juce::MemoryBlock ownPresetState;   // none when empty
    std::vector<ParameterSetting> parameters;
    std::optional<AmpQuality> quality;   // none: the state's, or Standard
    std::optional<NoiseGateSetting> gate;   // none: the state's, or Off
    std::optional<CabinetDesign> design;    // plays as the cabinet chosen; none: the state's, if any
    juce::File responseOutput;              // --write-response: the design's response alone, no render
    int bitsPerSample = 32;
    int blockSize = 512;
    bool quiet = false;
    bool showHelp = false;
    bool tunerReadout = false;   // --tuner: print what the tuner hears in the input, render nothing
    int tunerReferenceHz = defaultTunerReferenceHz;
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
