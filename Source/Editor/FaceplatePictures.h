#pragma once

#include <juce_graphics/juce_graphics.h>

/** The window's pictures, compiled into the plug-in so that it needs no picture files. A picture
    whose embedded data cannot be decoded is looked for as a file of the same name in the
    development folder; the faceplate is looked for in more places (findBackgroundImageFile).
    Every function returns a null image when nothing could be decoded. */

/** The faceplate, 1023 x 1537 as shipped; a replacement brings its own size. */
juce::Image loadFaceplatePicture();

/** The picture of the knob for the parameter with this ID (bass, mid, treble, gain or volume). */
juce::Image loadKnobPicture (juce::StringRef parameterId);

/** The bypass light's glow, drawn while the pedal is engaged. */
juce::Image loadBypassLightPicture();
