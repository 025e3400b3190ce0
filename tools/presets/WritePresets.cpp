/*
 * Loads a built VST3 bundle through JUCE's own hosting and saves one .vstpreset file for each
 * factory preset. A preset's plain values are turned into 0 to 1 positions, set on the hosted
 * plug-in by parameter name, pushed through one silent block and then read back as the host's
 * preset file. One plug-in instance serves the whole run, and a failure along the way is thrown
 * and ends in main as one line on stderr.
 */
#include "Presets/FactoryPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
juce::AudioProcessorParameter& findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == name)
            return *parameter;

    throw std::runtime_error ("the plug-in has no parameter named " + name.toStdString());
}

// The hosting layer shows each parameter by its name, from 0 to 1: a knob's range, or a
// choice's items spread evenly over it.
void setParameterAsAHostDoes (juce::AudioPluginInstance& plugin, const PresetParameterValue& presetValue)
{
    // The hosted plug-in is searched by name, so the preset's parameter ID is first looked up in
    // the parameter table; the ID must exist there.
    const auto& definition = *findParameterDefinition (presetValue.parameterID);
    // With a range of 0 to 10, a plain 7 becomes 0.7; a choice of five items runs from 0 to 4, so
    // item 1 becomes 0.25.
    const auto normalised = (presetValue.plainValue - definition.minimum) / (definition.maximum - definition.minimum);
    findParameter (plugin, definition.name).setValueNotifyingHost (normalised);
}

/** The preset file JUCE's VST3 hosting writes for the plug-in's current state. */
juce::MemoryBlock exportPreset (juce::AudioPluginInstance& plugin)
{
    struct PresetExport final : public juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { preset = client.getPreset(); }
        juce::MemoryBlock preset;
    };

    PresetExport visitor;
    plugin.getExtensions (visitor);
    // Stays empty when the plug-in reports no VST3 client, which writePreset turns into an error.
    return visitor.preset;
}

void writePreset (juce::AudioPluginInstance& plugin, const FactoryPreset& preset, const juce::File& folder)
{
    for (const auto& presetValue : getParameterValues (preset))
        setParameterAsAHostDoes (plugin, presetValue);

    // The changes reach the plug-in's audio component with the next block, as they do in a DAW.
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.prepareToPlay (48000.0, 64);
    plugin.processBlock (buffer, midi);
    plugin.releaseResources();

    const auto data = exportPreset (plugin);

    if (data.isEmpty())
        throw std::runtime_error ("the hosting layer exported no preset for " + std::string (preset.name));

    const auto file = folder.getChildFile (juce::String (preset.name) + ".vstpreset");

    if (! file.replaceWithData (data.getData(), data.getSize()))
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());

    std::cout << "wrote " << file.getFullPathName() << "\n";
}
}

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: pellmora-write-presets PELLMORA.vst3 OUTPUT_FOLDER\n";
        return 2;
    }

    // Declared first so that it is destroyed last, after the format and the plug-in, which need
    // JUCE's message manager.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto workingDirectory = juce::File::getCurrentWorkingDirectory();
    const auto bundle = workingDirectory.getChildFile (argv[1]);
    const auto folder = workingDirectory.getChildFile (argv[2]);

    try
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle.getFullPathName());

        if (types.isEmpty())
            throw std::runtime_error (bundle.getFullPathName().toStdString() + " holds no VST3 plug-in");

        juce::String error;
        auto plugin = format.createInstanceFromDescription (*types.getFirst(), 48000.0, 64, error);

        if (plugin == nullptr)
            throw std::runtime_error ("cannot create the plug-in: " + error.toStdString());

        if (! folder.createDirectory())
            throw std::runtime_error ("cannot create " + folder.getFullPathName().toStdString());

        // The presets share one instance, so each must set every parameter or a value of the one
        // before would carry over. Files written before a failure stay in the folder.
        for (const auto& preset : factoryPresets)
            writePreset (*plugin, preset, folder);
    }
    catch (const std::exception& e)
    {
        std::cerr << "pellmora-write-presets: " << e.what() << "\n";
        return 1;
    }

    return 0;
}
