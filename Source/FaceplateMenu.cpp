#include "FaceplateMenu.h"

#include "AmpQualityMenu.h"

juce::PopupMenu buildFaceplateMenu (PellmoraAudioProcessor& processor)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Amp quality");
    addAmpQualityItems (menu, processor);
    return menu;
}

void showFaceplateMenu (juce::Component& faceplate, PellmoraAudioProcessor& processor)
{
    auto menu = buildFaceplateMenu (processor);
    menu.setLookAndFeel (&faceplate.getLookAndFeel());
    // Opened inside the plug-in's window rather than as a window of its own, which some Linux
    // hosts would stack behind theirs; four items fit in the smallest faceplate.
    menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (&faceplate)
                                                  .withTargetComponent (&faceplate)
                                                  .withMousePosition());
}
