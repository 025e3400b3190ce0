#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** The name of the app's saved audio setup in its settings (JUCE's own). */
inline constexpr const char* audioSetupSettingName = "audioSetup";

/** On the app's first start (no audio setup saved yet) a running JACK server is what the player
    plays through: JUCE itself would open the first device type with a device, which is ALSA
    (and, where ALSA has its JACK plug-in, a client at ALSA's period instead of the server's).
    When a server runs, this saves a setup of JACK's "system" (or the first client listed) with
    no rate, period or channels of its own, so JUCE opens it at the server's rate and period on
    its first two ports. Without a server nothing is written and JUCE chooses as before. */
void preferRunningJackServerOnFirstStart (juce::PropertySet& settings);
