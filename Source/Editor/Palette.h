#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every colour the window draws with, named for what it is used for. */
namespace Palette
{
// Around the faceplate, where the window is larger than the picture's proportions allow.
inline const juce::Colour window { 0xFF2A2F36 };

// The lamp-like amber of the selected amp's frame, the "your response" line under a cabinet's
// name and the frame of a drop hint.
inline const juce::Colour amber { 0xFFECBE6C };

// The cabinet's name in the cabinet window.
inline const juce::Colour cabinetText { 0xFFECF2F8 };

// The dark scheme of the cabinet list and the faceplate menu, which the faceplate's notices share.
inline const juce::Colour menuBackground { 0xFF1A1F25 };
inline const juce::Colour menuHighlight { 0xFF4C5F75 };

// The look and feel's own colours for a box that is given none: the cabinet box is given
// transparent ones and cabinetText, so of these only the text is drawn, in the faceplate's notices.
inline const juce::Colour boxBackground { 0xFF222932 };
inline const juce::Colour boxOutline { 0x46F0F0F0 };
inline const juce::Colour boxText { 0xFFEBF1F7 };

// The tuner: its panel over the faceplate, the face of its display, and a string in tune.
inline const juce::Colour tunerPanel { 0xF214181D };
inline const juce::Colour tunerFace { 0xFF0C0F12 };
inline const juce::Colour tunerInTune { 0xFF6FD86B };

// The plate drawn when no faceplate picture could be loaded.
inline const juce::Colour plateTopLeft { 0xFF42576F };
inline const juce::Colour plateBottomRight { 0xFF223243 };
inline const juce::Colour plateRim { 0x14FFFFFF };
inline const juce::Colour plateScratch { 0x26E1EAF5 };

// The knob drawn when its picture could not be loaded.
inline const juce::Colour knobHighlight { 0xFF363A40 };
inline const juce::Colour knobShadow { 0xFF141619 };
inline const juce::Colour knobRim { 0x8C000000 };
inline const juce::Colour knobPointer { 0xF5FFFFFF };
} // namespace Palette
