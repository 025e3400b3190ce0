/*
 * Keeps each mark in the property set of the component it belongs to, so it lives exactly as long
 * as that component and no table is needed here. The setters write the properties and the getters
 * read them back, both through the same identifiers.
 */
#include "LookAndFeelMarks.h"

namespace
{
const juce::Identifier invisibleButtonProperty { "pellmoraInvisibleButton" };

// Two properties per marked item: the cabinet's name without the mark, and the mark's words.
juce::Identifier markedNameProperty (int itemId)
{
    // The ID makes the property separate for each item: item 3 uses "pellmoraMarkedItem3".
    return juce::Identifier ("pellmoraMarkedItem" + juce::String (itemId));
}

juce::Identifier markWordsProperty (int itemId)
{
    return juce::Identifier ("pellmoraMarkWords" + juce::String (itemId));
}
}

//==============================================================================
void markAsInvisibleButton (juce::Component& button)
{
    button.getProperties().set (invisibleButtonProperty, true);
}

bool isInvisibleButton (const juce::Component& button)
{
    // A property that was never set reads as false, so an unmarked button needs no entry.
    return button.getProperties()[invisibleButtonProperty];
}

//==============================================================================
juce::String getOwnResponseWords()
{
    return "your response";
}

juce::String getDesignedCabinetWords()
{
    return "designed";
}

juce::String getCabinetMark (const juce::String& words)
{
    return juce::String::fromUTF8 (" \u2014 ") + words;
}

juce::String getOwnResponseMark()
{
    return getCabinetMark (getOwnResponseWords());
}

// The item must already be in the box, since only its text is changed. Calling this again replaces
// the earlier mark.
void setCabinetItemText (juce::ComboBox& box, int itemId, const juce::String& cabinetName, const juce::String& markWords)
{
    auto& properties = box.getProperties();

    if (markWords.isNotEmpty())
    {
        properties.set (markedNameProperty (itemId), cabinetName);
        properties.set (markWordsProperty (itemId), markWords);
    }
    else
    {
        // Without this, an item that lost its mark would still be reported as marked.
        properties.remove (markedNameProperty (itemId));
        properties.remove (markWordsProperty (itemId));
    }

    box.changeItemText (itemId, markWords.isNotEmpty() ? cabinetName + getCabinetMark (markWords) : cabinetName);
}

juce::String getMarkedCabinetShown (const juce::ComboBox& box)
{
    // The ID is 0 when no item is selected; an item without a mark has no property, which reads as
    // an empty string.
    const auto shownId = box.getSelectedId();
    return shownId != 0 ? box.getProperties()[markedNameProperty (shownId)].toString() : juce::String();
}

juce::String getMarkWordsShown (const juce::ComboBox& box)
{
    const auto shownId = box.getSelectedId();
    return shownId != 0 ? box.getProperties()[markWordsProperty (shownId)].toString() : juce::String();
}
