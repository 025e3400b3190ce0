#include "FaceplateMenu.h"

#include "AmpQualityMenu.h"
#include "NoiseGateMenu.h"

juce::PopupMenu buildFaceplateMenu (PellmoraAudioProcessor& processor, ResponsesMenu& responses, const TunerMenuItem& tuner,
                                    std::function<void()> openCabinetDesigner)
{
    juce::PopupMenu menu;

    // Clear of the settings' items below.
    juce::PopupMenu::Item tunerItem ("Tuner");
    tunerItem.setID (1200);
    tunerItem.setTicked (tuner.isShowing);
    tunerItem.setAction (tuner.toggle);
    menu.addItem (std::move (tunerItem));

    menu.addSectionHeader ("Amp quality");
    addAmpQualityItems (menu, processor);
    menu.addSectionHeader ("Noise gate");
    addNoiseGateItems (menu, processor);
    menu.addSectionHeader ("Cabinet responses");

    if (openCabinetDesigner != nullptr)
        menu.addItem (juce::String::fromUTF8 ("Design a cabinet\u2026"), std::move (openCabinetDesigner));

    responses.addOwnResponseItemsTo (menu);
    responses.addItemsTo (menu);
    return menu;
}

void showFaceplateMenu (juce::Component& faceplate, PellmoraAudioProcessor& processor, ResponsesMenu& responses,
                        const TunerMenuItem& tuner, juce::Point<int> screenPosition, std::function<void()> openCabinetDesigner)
{
    auto menu = buildFaceplateMenu (processor, responses, tuner, std::move (openCabinetDesigner));
    menu.setLookAndFeel (&faceplate.getLookAndFeel());
    // Opened inside the plug-in's window rather than as a window of its own, which some Linux
    // hosts would stack behind theirs; its rows fit in the smallest faceplate. As the window's
    // last child it lies above every control, and the faceplate paints its highlights beneath
    // its children, never over them.
    menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (&faceplate)
                                                  .withTargetComponent (&faceplate)
                                                  .withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 }));
}
