#pragma once

#include <juce_core/juce_core.h>

/** Whether a state block (laid out as getXmlFromBinary reads it: magic, length, text) holds text
    that JUCE's XML parser can take without harm. Every state the plug-in saves passes. */
bool isStateTextSafeToParse (const void* data, int sizeInBytes);

/** The XML of a state block whose text is safe to parse and whose root element is rootTag (case
    ignored, as JUCE compares tag names); nullptr for anything else. */
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes, const juce::String& rootTag);
