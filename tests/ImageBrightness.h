#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

/** The brightest pixel in this part of a rendered picture, 0 to 255: text drawn there in the
    window's light colours reads above 200, the dark faces and dimmed marks well below. */
inline int brightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int brightest = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            brightest = std::max (brightest, juce::roundToInt (image.getPixelAt (x, y).getBrightness() * 255.0f));

    return brightest;
}
