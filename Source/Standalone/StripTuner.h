#pragma once

#include "Editor/TunerDisplay.h"
#include "Editor/TunerMuteButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** The tuner in the app's strip, for the place the strip keeps for it: a button that opens and
    closes it, the tuner's display while it is open, and its mute (the processor's own setting,
    the one the faceplate's "Mute while tuning" sets too). It starts closed: the app sounds as it
    always has until the player asks for the tuner.

    Made for one processor: the app makes a new one with each new processor. Everything is drawn
    in proportion to its width, as the strip is. */
class StripTuner final : public juce::Component
{
public:
    explicit StripTuner (PellmoraAudioProcessor& processor);
    ~StripTuner() override;

    /** Shows the display, which opens the processor's tuner (and mutes, if set to), or hides it,
        which closes the tuner. */
    void setOpen (bool shouldOpen);
    bool isOpen() const noexcept                { return display.isVisible(); }

    juce::Button& getOpenButton() noexcept      { return openButton; }
    juce::Button& getMuteButton() noexcept      { return muteButton; }
    TunerDisplay& getDisplay() noexcept         { return display; }

    /** Its size in the strip of the app's smallest window; it keeps these proportions at any size. */
    static constexpr float designWidth = 68.0f, designHeight = 52.0f;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /** Both buttons as lit switches, their words in proportion to their size. */
    struct SwitchLookAndFeel final : public juce::LookAndFeel_V4
    {
        void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    juce::Rectangle<int> getDisplayArea() const;

    SwitchLookAndFeel switchLookAndFeel;
    juce::ToggleButton openButton { "TUNER" };
    TunerMuteButton muteButton;
    TunerDisplay display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripTuner)
};
