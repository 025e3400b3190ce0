#include "AmpQualityMenu.h"

namespace
{
// Clear of the small IDs other items of the same menu use (JUCE's standalone menu takes 1 to 4).
constexpr int firstItemID = 1000;
}

void addAmpQualityItems (juce::PopupMenu& menu, PellmoraAudioProcessor& processor,
                         const std::vector<AmpQuality>& offered)
{
    const auto current = processor.getAmpQuality();
    auto itemID = firstItemID;

    for (auto quality : offered)
    {
        // The processor outlives any menu of its editor or of the standalone window.
        juce::PopupMenu::Item item (getAmpQualityName (quality));
        item.setID (itemID++);
        item.setTicked (quality == current);
        item.setAction ([&processor, quality] { processor.setAmpQuality (quality); });
        menu.addItem (std::move (item));
    }
}
