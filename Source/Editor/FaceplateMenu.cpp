#include "FaceplateMenu.h"

#include "AmpQualityMenu.h"

juce::PopupMenu buildFaceplateMenu (PellmoraAudioProcessor& processor, ResponsesMenu& responses)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Amp quality");
    addAmpQualityItems (menu, processor);
    menu.addSectionHeader ("Cabinet responses");
    responses.addItemsTo (menu);
    return menu;
}

void showFaceplateMenu (juce::Component& faceplate, PellmoraAudioProcessor& processor, ResponsesMenu& responses)
{
    auto menu = buildFaceplateMenu (processor, responses);
    menu.setLookAndFeel (&faceplate.getLookAndFeel());
    // Opened inside the plug-in's window rather than as a window of its own, which some Linux
    // hosts would stack behind theirs; its seven rows fit in the smallest faceplate.
    menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (&faceplate)
                                                  .withTargetComponent (&faceplate)
                                                  .withMousePosition());
}
