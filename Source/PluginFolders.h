#pragma once

#include <juce_core/juce_core.h>

/** The fixed folder chosen at build time that is searched first for "ir sounds" and pictures. */
juce::File getDevelopmentFolder();

/** Contents/Resources of the bundle this code was loaded from, found through the dynamic
    loader; an empty file when the loader cannot tell where this code lives. */
juce::File getOwnBundleResourcesFolder();
