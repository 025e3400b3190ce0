#include "AmpQualityMenu.h"

#include "SettingMenuItems.h"

void addAmpQualityItems (juce::PopupMenu& menu, PellmoraAudioProcessor& processor,
                         const std::vector<AmpQuality>& offered)
{
    // The processor outlives any menu of its editor or of the standalone window.
    addSettingItems (menu, 1000, offered, processor.getAmpQuality(), getAmpQualityName,
                     [&processor] (AmpQuality quality) { processor.setAmpQuality (quality); });
}
