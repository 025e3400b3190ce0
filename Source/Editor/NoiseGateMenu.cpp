#include "NoiseGateMenu.h"

#include "SettingMenuItems.h"

void addNoiseGateItems (juce::PopupMenu& menu, PellmoraAudioProcessor& processor)
{
    // Clear of the amp quality's items, which share the faceplate menu.
    addSettingItems (menu, 1100, allNoiseGateSettings, processor.getNoiseGate(), getNoiseGateName,
                     [&processor] (NoiseGateSetting setting) { processor.setNoiseGate (setting); });
}
