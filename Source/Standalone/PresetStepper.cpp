/*
 * Steps round one combined list of factory and user presets, and words the name to show. Both
 * start from lastPlayed, which describe() refreshes whenever the parameters match a preset and
 * keeps when they match none.
 */
#include "PresetStepper.h"

#include "Presets/FactoryPresetParameters.h"

juce::String PresetStepper::describe (PellmoraAudioProcessor& processor)
{
    if (const auto playing = presetInUse.findName (processor); playing.isNotEmpty())
        return lastPlayed = playing;

    return lastPlayed.isEmpty() ? juce::String() : lastPlayed + editedSuffix;
}

std::vector<PresetStepper::Entry> PresetStepper::listPresets (const std::vector<UserPreset>& userPresets) const
{
    std::vector<Entry> entries;

    for (size_t index = 0; index < numFactoryPresets; ++index)
        entries.push_back ({ factoryPresets[index].name, (int) index, 0 });

    // The index kept is the one in the unfiltered vector, so an entry is valid only with the
    // userPresets it was listed from.
    for (size_t index = 0; index < userPresets.size(); ++index)
        if (userPresets[index].isUsable())
            entries.push_back ({ userPresets[index].name, -1, index });

    return entries;
}

void PresetStepper::step (PellmoraAudioProcessor& processor, int places)
{
    const auto userPresets = findUserPresets (processor.apvts);
    const auto entries = listPresets (userPresets);
    // Called for its effect on lastPlayed, not its text: a preset chosen elsewhere becomes the
    // starting point.
    describe (processor);
    const auto from = lastPlayed;
    const auto count = (int) entries.size();

    // Before any preset, the first step forward lands on the first and a step back on the last.
    auto position = places > 0 ? -1 : 0;

    for (int index = 0; index < count; ++index)
        if (entries[(size_t) index].name == from)
            position = index;

    // Adding count before the second remainder brings a negative one back in range: with 10
    // entries, position 0 and places -1 give -1, then 9, the last. The list must not be empty.
    const auto& target = entries[(size_t) (((position + places) % count + count) % count)];

    if (target.factoryIndex >= 0)
        applyFactoryPreset (processor, factoryPresets[(size_t) target.factoryIndex]);
    else
        applyUserPreset (processor, userPresets[target.userPresetIndex]);

    lastPlayed = target.name;
}
