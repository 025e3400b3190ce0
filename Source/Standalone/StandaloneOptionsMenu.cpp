#include "StandaloneOptionsMenu.h"

#include "Editor/AmpQualityMenu.h"
#include "Editor/NoiseGateMenu.h"
#include "FactoryPresetMenu.h"
#include "Presets/UserPresets.h"

namespace
{
// Clear of JUCE's own items (1 to 4), which its handleMenuResult answers to.
constexpr int saveAsPresetItemID = 100;

/** Asks for a name and saves the processor's state as the player's preset of that name. */
void askForNameAndSavePreset (PellmoraStandaloneWindow& window)
{
    auto* dialog = new juce::AlertWindow ("Save as preset", "Your preset's name:", juce::MessageBoxIconType::NoIcon, &window);
    dialog->addTextEditor ("name", {});
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // "Reset to default state" makes a new processor: the one to save is found when the name comes.
    juce::Component::SafePointer<PellmoraStandaloneWindow> safeWindow (&window);

    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([safeWindow, dialog] (int result)
    {
        if (result != 1 || safeWindow == nullptr)
            return;

        if (auto* processor = dynamic_cast<PellmoraAudioProcessor*> (safeWindow->getAudioProcessor()))
            if (const auto saved = saveUserPreset (*processor, dialog->getTextEditorContents ("name")); saved.failed())
                juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Preset not saved",
                                                        saved.getErrorMessage());
    }), true);

    // The player types the name at once.
    dialog->getTextEditor ("name")->grabKeyboardFocus();
}
}

void showStandaloneOptionsMenu (PellmoraStandaloneWindow& window)
{
    // JUCE's items and the IDs its handleMenuResult answers to.
    juce::PopupMenu menu;
    menu.addItem (1, TRANS ("Audio/MIDI Settings..."));
    menu.addSeparator();

    if (auto* processor = window.getAudioProcessor())
        menu.addSubMenu ("Factory presets", makeFactoryPresetMenu (*processor));

    menu.addItem (saveAsPresetItemID, juce::String::fromUTF8 ("Save as preset\u2026"));
    menu.addItem (2, TRANS ("Save current state..."));
    menu.addItem (3, TRANS ("Load a saved state..."));
    menu.addSeparator();
    menu.addItem (4, TRANS ("Reset to default state"));

    if (auto* processor = dynamic_cast<PellmoraAudioProcessor*> (window.getAudioProcessor()))
    {
        juce::PopupMenu quality;
        addAmpQualityItems (quality, *processor, { AmpQuality::standard, AmpQuality::high });
        menu.addSeparator();
        menu.addSubMenu ("Amp quality", quality);

        juce::PopupMenu gate;
        addNoiseGateItems (gate, *processor);
        menu.addSubMenu ("Noise gate", gate);
    }

    juce::Component::SafePointer<PellmoraStandaloneWindow> safeWindow (&window);

    menu.setLookAndFeel (&window.getMenuLookAndFeel());
    menu.showMenuAsync (juce::PopupMenu::Options(), [safeWindow] (int result)
    {
        if (safeWindow == nullptr || result == 0)
            return;

        if (result == saveAsPresetItemID)
            askForNameAndSavePreset (*safeWindow);
        else
            safeWindow->handleMenuResult (result);
    });
}
