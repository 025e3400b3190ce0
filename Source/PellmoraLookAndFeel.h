#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PellmoraLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    PellmoraLookAndFeel() = default;
};
