#include "PresetInUse.h"

#include "Presets/FactoryPresetParameters.h"

juce::String PresetInUse::findName (PellmoraAudioProcessor& processor)
{
    if (const auto factory = findMatchingFactoryPreset (processor); factory >= 0)
        return factoryPresets[(size_t) factory].name;

    // Saving, replacing or deleting a preset adds or removes a name in the folder.
    const auto modified = getUserPresetFolder().getLastModificationTime();

    if (! hasRead || modified != folderLastModified)
    {
        userPresets = findUserPresets (processor.apvts);
        folderLastModified = modified;
        hasRead = true;
    }

    for (const auto& preset : userPresets)
        if (isAtUserPreset (processor, preset))
            return preset.name;

    return {};
}
