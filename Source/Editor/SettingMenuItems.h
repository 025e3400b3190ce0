#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One item per value of a setting that is not a parameter (from any range of them, all of its
    values or those a window offers), the one in use ticked; choosing an item calls choose with
    its value. Item IDs count up from firstItemID, clear of the small IDs other items of the same
    menu use (JUCE's standalone menu takes 1 to 4). */
template <typename Values, typename Setting, typename NameOf, typename Choose>
void addSettingItems (juce::PopupMenu& menu, int firstItemID, const Values& values, Setting current,
                      NameOf nameOf, Choose choose)
{
    auto itemID = firstItemID;

    for (auto value : values)
    {
        juce::PopupMenu::Item item (nameOf (value));
        item.setID (itemID++);
        item.setTicked (value == current);
        item.setAction ([choose, value] { choose (value); });
        menu.addItem (std::move (item));
    }
}
