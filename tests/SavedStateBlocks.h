#pragma once

#include "PluginProcessor.h"

/** A processor's state block as the host keeps it, and ways to look into it and to make one
    by hand, for the settings saved beside the parameters. */
inline juce::MemoryBlock saveState (PellmoraAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restoreState (PellmoraAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

/** The XML text after the block's magic and length. */
inline juce::String textOf (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

/** A state whose root carries one property of that name and text, and "gain" at 8. */
inline juce::MemoryBlock stateWithRootProperty (const char* name, const char* text)
{
    juce::XmlElement root ("Parameters");
    root.setAttribute (name, text);
    root.createNewChildElement ("PARAM")->setAttribute ("id", "gain");
    root.getChildByName ("PARAM")->setAttribute ("value", 8.0);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);
    return block;
}
