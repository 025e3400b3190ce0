#pragma once

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

/** The standalone window's Options menu: JUCE's own items with the factory presets among
    them, then the plug-in's settings that have no control on the faceplate. */
void showStandaloneOptionsMenu (juce::StandaloneFilterWindow& window);
