#include "LookAndFeelMarks.h"

namespace
{
const juce::Identifier invisibleButtonProperty { "pellmoraInvisibleButton" };

// One property per marked item, holding the cabinet's name without the mark.
juce::Identifier markedNameProperty (int itemId)
{
    return juce::Identifier ("pellmoraOwnResponseItem" + juce::String (itemId));
}
}

//==============================================================================
void markAsInvisibleButton (juce::Component& button)
{
    button.getProperties().set (invisibleButtonProperty, true);
}

bool isInvisibleButton (const juce::Component& button)
{
    return button.getProperties()[invisibleButtonProperty];
}

//==============================================================================
juce::String getOwnResponseWords()
{
    return "your response";
}

juce::String getOwnResponseMark()
{
    return juce::String::fromUTF8 (" \u2014 ") + getOwnResponseWords();
}

void setCabinetItemText (juce::ComboBox& box, int itemId, const juce::String& cabinetName, bool playsOwnResponse)
{
    if (playsOwnResponse)
        box.getProperties().set (markedNameProperty (itemId), cabinetName);
    else
        box.getProperties().remove (markedNameProperty (itemId));

    box.changeItemText (itemId, playsOwnResponse ? cabinetName + getOwnResponseMark() : cabinetName);
}

juce::String getMarkedCabinetShown (const juce::ComboBox& box)
{
    const auto shownId = box.getSelectedId();
    return shownId != 0 ? box.getProperties()[markedNameProperty (shownId)].toString() : juce::String();
}
