#include "FactoryPresetMenu.h"

#include "Presets/FactoryPresetParameters.h"

juce::PopupMenu makeFactoryPresetMenu (juce::AudioProcessor& processor)
{
    juce::PopupMenu menu;
    const auto current = findMatchingFactoryPreset (processor);

    for (int index = 0; index < (int) numFactoryPresets; ++index)
    {
        const auto& preset = factoryPresets[(size_t) index];
        menu.addItem (preset.name, true, index == current, [&processor, &preset] { applyFactoryPreset (processor, preset); });
    }

    return menu;
}
