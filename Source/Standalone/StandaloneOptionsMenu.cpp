/*
 * Builds the Options menu afresh each time it is opened, shows it without blocking, and sends the
 * chosen ID either to the save dialog or back to the window. What depends on the processor is
 * added only if there is one when the menu opens.
 */
#include "StandaloneOptionsMenu.h"

#include "Editor/AmpQualityMenu.h"
#include "Editor/NoiseGateMenu.h"
#include "FactoryPresetMenu.h"
#include "SavePresetDialog.h"

namespace
{
// Clear of JUCE's own items (1 to 4), which its handleMenuResult answers to.
constexpr int saveAsPresetItemID = 100;
}

void showStandaloneOptionsMenu (const StandaloneOptionsMenuHost& host)
{
    // JUCE's items and the IDs its handleMenuResult answers to.
    juce::PopupMenu menu;
    menu.addItem (1, TRANS ("Audio/MIDI Settings..."));
    menu.addSeparator();

    if (auto* processor = host.findProcessor())
        menu.addSubMenu ("Factory presets", makeFactoryPresetMenu (*processor));

    menu.addItem (saveAsPresetItemID, juce::String::fromUTF8 ("Save as preset\u2026"));
    menu.addItem (2, TRANS ("Save current state..."));
    menu.addItem (3, TRANS ("Load a saved state..."));
    menu.addSeparator();
    menu.addItem (4, TRANS ("Reset to default state"));

    // The cast leaves out both settings submenus when there is no processor or it is of another
    // type.
    if (auto* processor = dynamic_cast<PellmoraAudioProcessor*> (host.findProcessor()))
    {
        juce::PopupMenu quality;
        addAmpQualityItems (quality, *processor, { AmpQuality::standard, AmpQuality::high });
        menu.addSeparator();
        menu.addSubMenu ("Amp quality", quality);

        juce::PopupMenu gate;
        addNoiseGateItems (gate, *processor);
        menu.addSubMenu ("Noise gate", gate);
    }

    // The window may be deleted while the menu is open; this pointer then turns null, and the
    // callback tests it before anything else.
    juce::Component::SafePointer<juce::Component> safeWindow (&host.window);

    menu.setLookAndFeel (&host.menuLookAndFeel);
    // The two functions are copied into the callback because host is only a reference, and the
    // caller's object may be a temporary that is gone by the time the player chooses.
    menu.showMenuAsync (juce::PopupMenu::Options(),
                        [safeWindow, findProcessor = host.findProcessor, handleJuceItem = host.handleJuceItem] (int result)
    {
        // A result of 0 means the menu was dismissed without a choice.
        if (safeWindow == nullptr || result == 0)
            return;

        if (result == saveAsPresetItemID)
            showSavePresetDialog (*safeWindow, [safeWindow, findProcessor]
            {
                // "Reset to default state" makes a new processor: the one to save is found when the name comes.
                return safeWindow != nullptr ? dynamic_cast<PellmoraAudioProcessor*> (findProcessor()) : nullptr;
            });
        else
            handleJuceItem (result);
    });
}
