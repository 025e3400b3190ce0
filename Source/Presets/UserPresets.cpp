#include "UserPresets.h"

#include "Presets/FactoryPresetParameters.h"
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
} // namespace

//==============================================================================
juce::File getUserPresetFolder()
{
    return getUserDataFolder().getChildFile ("presets");
}

UserPreset readUserPreset (const juce::File& file, const juce::AudioProcessorValueTreeState& parameters)
{
    UserPreset preset { file.getFileNameWithoutExtension(), file, {}, {}, AmpQuality::standard };
    auto contents = readRegularFileUpTo (file, maximumPresetBytes);

    if (! contents.accepted)
        return preset;

    const auto xml = readStateXml (contents.bytes.getData(), (int) contents.bytes.getSize(),
                                   parameters.state.getType().toString());

    if (xml == nullptr)
        return preset;

    preset.parameterValues = readParameterValues (*xml, parameters);

    if (preset.isUsable())
    {
        preset.state = std::move (contents.bytes);
        preset.quality = ampQualityFromPropertyText (xml->getStringAttribute (ampQualityProperty.toString()));
    }

    return preset;
}

std::vector<UserPreset> findUserPresets (const juce::AudioProcessorValueTreeState& parameters)
{
    auto files = getUserPresetFolder().findChildFiles (juce::File::findFiles, false,
                                                       juce::String ("*") + userPresetFileExtension);
    std::vector<UserPreset> presets;

    for (const auto& file : files)
        presets.push_back (readUserPreset (file, parameters));

    std::sort (presets.begin(), presets.end(), [] (const UserPreset& a, const UserPreset& b)
    {
        return a.name.compareNatural (b.name) < 0;
    });

    return presets;
}

const UserPreset* findUserPresetNamed (const std::vector<UserPreset>& presets, const juce::String& name)
{
    for (const auto& preset : presets)
        if (preset.name.equalsIgnoreCase (name.trim()))
            return &preset;

    return nullptr;
}

juce::Result saveUserPreset (PellmoraAudioProcessor& processor, const juce::String& name)
{
    const auto fileName = juce::File::createLegalFileName (name.trim()).trim();

    if (fileName.isEmpty() || fileName.startsWithChar ('.'))
        return juce::Result::fail ("A preset needs a name");

    const auto folder = getUserPresetFolder();

    if (! folder.createDirectory().wasOk())
        return juce::Result::fail ("The folder " + folder.getFullPathName() + " cannot be made");

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // Written beside its place and renamed over it, so a reader never sees half a preset.
    const auto file = folder.getChildFile (fileName + userPresetFileExtension);
    juce::TemporaryFile incoming (file);

    if (! incoming.getFile().replaceWithData (state.getData(), state.getSize()) || ! incoming.overwriteTargetFileWithTemporary())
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
