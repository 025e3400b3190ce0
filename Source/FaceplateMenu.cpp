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
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&faceplate)
                                                  .withMousePosition());
}
