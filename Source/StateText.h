#pragma once

#include <juce_core/juce_core.h>

/** Whether a state block (laid out as getXmlFromBinary reads it: magic, length, text) holds text
    that JUCE's XML parser can take without harm. Every state the plug-in saves passes. */
bool isStateTextSafeToParse (const void* data, int sizeInBytes);
