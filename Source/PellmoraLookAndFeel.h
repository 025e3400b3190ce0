#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

//==============================================================================
/** The pedal's controls on top of the faceplate picture: knobs are turned knob pictures,
    the click areas and the footswitch are invisible, and the cabinet box shows only its text,
    so the box painted on the faceplate shows through.
*/
class PellmoraLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    PellmoraLookAndFeel();
    ~PellmoraLookAndFeel() override = default;

    //==============================================================================
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    /** A cabinet name that carries the own-response mark is drawn in the cabinet window on two
        lines, the name first, so a narrow window never cuts the name off. */
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    /** What the cabinet menu adds to a cabinet that plays the player's own response. */
    static juce::String getOwnResponseWords()    { return "your response"; }
    static juce::String getOwnResponseMark()     { return juce::String::fromUTF8 (" \u2014 ") + getOwnResponseWords(); }

    /** The colour of the "your response" line, which other marks on the faceplate share. */
    static juce::Colour getOwnResponseColour()   { return juce::Colour (0xFFECBE6C); }

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    //==============================================================================
    /** The picture of each knob, keyed by its slider; a slider without a valid picture gets a drawn knob. */
    std::map<juce::Slider*, juce::Image> knobImages;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PellmoraLookAndFeel)
};
