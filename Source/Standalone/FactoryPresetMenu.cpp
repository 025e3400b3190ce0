/*
 * Builds the menu as a snapshot: which presets exist and which are ticked is settled once, while
 * each item carries a lambda that acts when it is chosen. The player's own section needs
 * PellmoraAudioProcessor's apvts, so another kind of processor gets the factory items alone. The
 * lambdas hold the processor by reference, so it must outlive the menu.
 */
#include "FactoryPresetMenu.h"

#include "Presets/FactoryPresetParameters.h"
#include "Presets/UserPresets.h"
#include "PresetQuestion.h"

namespace
{
void addUserPresetItems (juce::PopupMenu& menu, PellmoraAudioProcessor& processor)
{
    const auto presets = findUserPresets (processor.apvts);

    if (presets.empty())
        return;

    menu.addSeparator();
    juce::PopupMenu deleting;

    for (const auto& preset : presets)
    {
        if (preset.isUsable())
            menu.addItem (preset.name, true, isAtUserPreset (processor, preset),
                          [&processor, preset] { applyUserPreset (processor, preset); });
        else
            menu.addItem (preset.name + " (unusable: damaged, or not a PELLMORA preset)", false, false, nullptr);

        // The preset is captured by copy, because the list it comes from is gone by the time an
        // item is clicked.
        deleting.addItem (preset.name, [&processor, preset]
        {
            // Looked up at the click, not when the menu is built, as the editor may have opened or
            // closed since.
            auto* editor = processor.getActiveEditor();
            askBeforePresetChange ("Delete preset", "Delete your preset \"" + preset.name + "\"?", "Delete",
                                   editor != nullptr ? editor->getTopLevelComponent() : nullptr,
                                   [preset] { deleteUserPreset (preset); });
        });
    }

    menu.addSubMenu ("Delete", deleting);
}
}

juce::PopupMenu makeFactoryPresetMenu (juce::AudioProcessor& processor)
{
    juce::PopupMenu menu;
    const auto current = findMatchingFactoryPreset (processor);

    for (int index = 0; index < (int) numFactoryPresets; ++index)
    {
        const auto& preset = factoryPresets[(size_t) index];
        menu.addItem (preset.name, true, index == current, [&processor, &preset] { applyFactoryPreset (processor, preset); });
    }

    if (auto* pellmora = dynamic_cast<PellmoraAudioProcessor*> (&processor))
        addUserPresetItems (menu, *pellmora);

    return menu;
}
