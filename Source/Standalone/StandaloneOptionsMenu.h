#pragma once

#include "PellmoraStandaloneWindow.h"

/** The standalone window's Options menu: JUCE's own items with the factory presets among
    them, then the plug-in's settings that have no control on the faceplate. */
void showStandaloneOptionsMenu (PellmoraStandaloneWindow& window);
