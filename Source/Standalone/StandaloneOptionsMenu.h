#pragma once

#include "PellmoraStandaloneWindow.h"

/** The standalone window's Options menu: JUCE's own items with the factory presets among
    them, then the plug-in's settings that have no control on the faceplate. It is drawn as the
    faceplate's menu is, and grows with the window as that one does. */
void showStandaloneOptionsMenu (PellmoraStandaloneWindow& window);
