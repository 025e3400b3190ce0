#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** What the Options menu needs of the window it opens over: the window itself (the menu and its
    dialogs go when it does), the processor that plays now ("Reset to default state" makes a new
    one), the look the menu is drawn in, and the window's answer to JUCE's own items (IDs 1 to 4). */
struct StandaloneOptionsMenuHost
{
    juce::Component& window;
    std::function<juce::AudioProcessor*()> findProcessor;
    juce::LookAndFeel& menuLookAndFeel;
    std::function<void (int)> handleJuceItem;
};

/** The standalone window's Options menu: JUCE's own items with the factory presets among
    them, then the plug-in's settings that have no control on the faceplate. It is drawn as the
    faceplate's menu is, and grows with the window as that one does. */
void showStandaloneOptionsMenu (const StandaloneOptionsMenuHost& host);
