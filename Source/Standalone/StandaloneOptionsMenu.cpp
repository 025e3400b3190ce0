#include "StandaloneOptionsMenu.h"

#include "Editor/AmpQualityMenu.h"
#include "Editor/NoiseGateMenu.h"
#include "FactoryPresetMenu.h"

void showStandaloneOptionsMenu (juce::StandaloneFilterWindow& window)
{
    // JUCE's items and the IDs its handleMenuResult answers to.
    juce::PopupMenu menu;
    menu.addItem (1, TRANS ("Audio/MIDI Settings..."));
    menu.addSeparator();

    if (auto* processor = window.getAudioProcessor())
        menu.addSubMenu ("Factory presets", makeFactoryPresetMenu (*processor));

    menu.addItem (2, TRANS ("Save current state..."));
    menu.addItem (3, TRANS ("Load a saved state..."));
    menu.addSeparator();
    menu.addItem (4, TRANS ("Reset to default state"));

    if (auto* processor = dynamic_cast<PellmoraAudioProcessor*> (window.getAudioProcessor()))
    {
        juce::PopupMenu quality;
        addAmpQualityItems (quality, *processor);
        menu.addSeparator();
        menu.addSubMenu ("Amp quality", quality);

        juce::PopupMenu gate;
        addNoiseGateItems (gate, *processor);
        menu.addSubMenu ("Noise gate", gate);
    }

    juce::Component::SafePointer<juce::StandaloneFilterWindow> safeWindow (&window);

    menu.showMenuAsync (juce::PopupMenu::Options(), [safeWindow] (int result)
    {
        if (safeWindow != nullptr && result != 0)
            safeWindow->handleMenuResult (result);
    });
}
