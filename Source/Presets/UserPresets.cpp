#include "UserPresets.h"

#include "Presets/FactoryPresetParameters.h"
#include "Presets/UserPresetNames.h"
#include "Folders/PluginFolders.h"
#include "Responses/RegularFile.h"
#include "StateText.h"

#include <algorithm>
#include <cmath>

const char* const userPresetFileExtension = ".pellmorapreset";

namespace
{
// A state block is a few hundred bytes; anything far larger is not one.
constexpr juce::int64 maximumPresetBytes = 64 * 1024;

// On the state's root element in the file only: the processor is never handed it.
const juce::Identifier presetNameProperty { "presetName" };

/** The plain value the state gives each of the processor's parameters; empty when the state
    is not the processor's own or leaves a parameter out, or sets one outside its range. */
std::vector<std::pair<juce::String, float>> readParameterValues (const juce::XmlElement& xml,
                                                                 const juce::AudioProcessorValueTreeState& parameters)
{
    std::vector<std::pair<juce::String, float>> values;

    for (auto* parameter : parameters.processor.getParameters())
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            return {};

        const auto id = ranged->getParameterID();
        const auto* param = xml.getChildByAttribute ("id", id);
        const auto& range = ranged->getNormalisableRange();

        if (param == nullptr || ! param->hasAttribute ("value"))
            return {};

        const auto value = (float) param->getDoubleAttribute ("value");

        if (! std::isfinite (value) || value < range.start || value > range.end)
            return {};

        values.emplace_back (id, value);
    }

    return values;
}

/** The state block with the preset's name on its root element. */
juce::MemoryBlock withPresetName (const juce::MemoryBlock& state, const juce::String& name)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    jassert (xml != nullptr);   // the processor's own state always reads back

    if (xml == nullptr)
        return state;   // listed by its file name, as the first presets were

    xml->setAttribute (presetNameProperty, name);
    juce::MemoryBlock named;
    juce::AudioProcessor::copyXmlToBinary (*xml, named);
    return named;
}

/** Whether the folder holds an entry of that name in any case: Windows and macOS would open it
    for that name, and on Linux the player could not tell the two files apart. */
bool holdsNameInAnyCase (const juce::File& folder, const juce::String& fileName)
{
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        if (entry.getFile().getFileName().equalsIgnoreCase (fileName))
            return true;

    return false;
}

/** A file of its own for a new preset: named after it, with a number after the name when
    another preset's file has that name already ("AC/DC" and "ACDC" both make ACDC). */
juce::File chooseFileForNewPreset (const juce::File& folder, const juce::String& name)
{
    const auto stem = makeUserPresetFileStem (name);

    for (int number = 1;; ++number)
    {
        const auto fileName = (number == 1 ? stem : stem + " (" + juce::String (number) + ")") + userPresetFileExtension;

        if (! holdsNameInAnyCase (folder, fileName))
            return folder.getChildFile (fileName);
    }
}
} // namespace

//==============================================================================
juce::File getUserPresetFolder()
{
    return getUserDataFolder().getChildFile ("presets");
}

UserPreset readUserPreset (const juce::File& file, const juce::AudioProcessorValueTreeState& parameters)
{
    UserPreset preset { file.getFileNameWithoutExtension(), file, {}, {} };
    auto contents = readRegularFileUpTo (file, maximumPresetBytes);

    if (! contents.accepted)
        return preset;

    const auto xml = readStateXml (contents.bytes.getData(), (int) contents.bytes.getSize(),
                                   parameters.state.getType().toString());

    if (xml == nullptr)
        return preset;

    preset.parameterValues = readParameterValues (*xml, parameters);

    if (! preset.isUsable())
        return preset;

    if (! xml->hasAttribute (presetNameProperty))
    {
        preset.state = std::move (contents.bytes);
        return preset;
    }

    if (const auto kept = makeUserPresetName (xml->getStringAttribute (presetNameProperty)); kept.isNotEmpty())
        preset.name = kept;

    // What is left is, byte for byte, the block getStateInformation wrote.
    xml->removeAttribute (presetNameProperty);
    juce::AudioProcessor::copyXmlToBinary (*xml, preset.state);
    return preset;
}

std::vector<UserPreset> findUserPresets (const juce::AudioProcessorValueTreeState& parameters)
{
    auto files = getUserPresetFolder().findChildFiles (juce::File::findFiles, false,
                                                       juce::String ("*") + userPresetFileExtension);
    std::vector<UserPreset> presets;

    for (const auto& file : files)
        presets.push_back (readUserPreset (file, parameters));

    // Names that differ only in case (files saved before names were unique) keep one order.
    std::sort (presets.begin(), presets.end(), [] (const UserPreset& a, const UserPreset& b)
    {
        if (const auto order = a.name.compareNatural (b.name); order != 0)
            return order < 0;

        if (const auto order = a.name.compare (b.name); order != 0)
            return order < 0;

        return a.file.getFileName() < b.file.getFileName();
    });

    return presets;
}

const UserPreset* findUserPresetNamed (const std::vector<UserPreset>& presets, const juce::String& typed)
{
    const auto name = makeUserPresetName (typed);
    const UserPreset* inAnotherCase = nullptr;

    if (name.isEmpty())
        return nullptr;

    for (const auto& preset : presets)
    {
        if (preset.name == name)
            return &preset;

        if (inAnotherCase == nullptr && preset.name.equalsIgnoreCase (name))
            inAnotherCase = &preset;
    }

    return inAnotherCase;
}

juce::Result saveUserPreset (PellmoraAudioProcessor& processor, const juce::String& typed)
{
    const auto name = makeUserPresetName (typed);

    if (name.isEmpty())
        return juce::Result::fail ("A preset needs a name");

    const auto folder = getUserPresetFolder();

    if (! folder.createDirectory().wasOk())
        return juce::Result::fail ("The folder " + folder.getFullPathName() + " cannot be made");

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto named = withPresetName (state, name);

    const auto presets = findUserPresets (processor.apvts);
    const auto* replaced = findUserPresetNamed (presets, name);
    const auto file = replaced != nullptr ? replaced->file : chooseFileForNewPreset (folder, name);

    // Written beside its place and renamed over it, so a reader never sees half a preset.
    juce::TemporaryFile incoming (file);

    if (! incoming.getFile().replaceWithData (named.getData(), named.getSize()) || ! incoming.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("The preset cannot be written to " + folder.getFullPathName());

    return juce::Result::ok();
}

bool deleteUserPreset (const UserPreset& preset)
{
    return preset.file.moveToTrash() || preset.file.deleteFile();
}

void applyUserPreset (PellmoraAudioProcessor& processor, const UserPreset& preset)
{
    if (preset.isUsable())
        processor.setStateInformation (preset.state.getData(), (int) preset.state.getSize());
}

bool isAtUserPreset (const PellmoraAudioProcessor& processor, const UserPreset& preset)
{
    return preset.isUsable()
        && std::all_of (preset.parameterValues.begin(), preset.parameterValues.end(), [&processor] (const auto& value)
           {
               return isParameterAt (processor, value.first, value.second);
           });
}
