#include "Presets/FactoryPresetParameters.h"
#include "PluginProcessor.h"

#include <algorithm>
#include <iostream>

// pellmora-lv2-presets MANIFEST
//
// Replaces the presets JUCE writes into the LV2 bundle's manifest.ttl (one per program of the
// processor: a single one without a name) with the factory presets. Each preset carries the
// state the LV2 wrapper itself stores for a session, taken from the plug-in's processor after
// the table's values were set on it the way a host sets them; the wrapper restores it as it
// restores a session. Running it again on its own output gives the same file.
namespace
{
const juce::String pluginUri { JucePlugin_LV2URI };
const juce::String presetUriStart = "<" + pluginUri + ":preset";

juce::String slugOf (const juce::String& name)
{
    juce::String slug;

    for (auto character : name.toLowerCase())
        slug << (juce::CharacterFunctions::isLetterOrDigit (character) ? juce::String::charToString (character) : "-");

    return slug;
}

juce::String turtleString (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

/** The text the LV2 wrapper stores as its state string: the processor's state in JUCE's
    own base-64 form. */
juce::String stateStringOf (const FactoryPreset& preset)
{
    PellmoraAudioProcessor processor;
    applyFactoryPreset (processor, preset);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state.toBase64Encoding();
}

juce::String describePreset (const FactoryPreset& preset)
{
    return "<" + pluginUri + ":preset:" + slugOf (preset.name) + ">\n"
           "\ta pset:Preset ;\n"
           "\tlv2:appliesTo <" + pluginUri + "> ;\n"
           "\trdfs:label " + turtleString (preset.name) + " ;\n"
           "\tstate:state [ <" + pluginUri + ":StateString> " + turtleString (stateStringOf (preset)) + " ; ] .\n"
           "\n";
}

/** The manifest without any preset: each description starts with the preset's URI and ends
    with the next empty line. */
juce::String withoutPresets (const juce::StringArray& lines)
{
    juce::String kept;
    bool inPreset = false;

    for (const auto& line : lines)
    {
        inPreset = inPreset || line.startsWith (presetUriStart);

        if (inPreset)
            inPreset = line.isNotEmpty();
        else
            kept << line << "\n";
    }

    return kept;
}

bool declaresPrefix (const juce::StringArray& lines, const char* prefix)
{
    return std::any_of (lines.begin(), lines.end(), [prefix] (const juce::String& line) { return line.startsWith (prefix); });
}
}

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: pellmora-lv2-presets MANIFEST\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File manifest (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    juce::StringArray lines;
    manifest.readLines (lines);

    for (const auto* prefix : { "@prefix lv2:", "@prefix rdfs:", "@prefix pset:", "@prefix state:" })
    {
        if (! declaresPrefix (lines, prefix))
        {
            std::cerr << manifest.getFullPathName() << " declares no '" << prefix << "'\n";
            return 1;
        }
    }

    auto text = withoutPresets (lines).trimEnd() + "\n\n";

    for (const auto& preset : factoryPresets)
        text << describePreset (preset);

    if (! manifest.replaceWithText (text.trimEnd() + "\n"))
    {
        std::cerr << "cannot write " << manifest.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
