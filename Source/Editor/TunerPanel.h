#pragma once

#include "PluginProcessor.h"
#include "TunerDisplay.h"
#include "TunerMuteButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** The tuner as the window shows it: a panel over the whole faceplate with the tuner's
    display, "Mute while tuning" and the pitch of A4 (415 to 466 Hz), and a button that closes
    it. Everything is sized in proportion to the window's width, so it reads at 400 wide and
    grows with the window. While it is there the tuner listens (and mutes, if ticked). */
class TunerPanel final : public juce::Component
{
public:
    TunerPanel (PellmoraAudioProcessor& processor, std::function<void()> closePanel);
    ~TunerPanel() override;

    TunerDisplay& getDisplay() noexcept                 { return display; }
    juce::ToggleButton& getMuteButton() noexcept        { return muteButton; }
    juce::Button& getLowerReferenceButton() noexcept    { return lowerReference; }
    juce::Button& getRaiseReferenceButton() noexcept    { return raiseReference; }
    juce::Button& getCloseButton() noexcept             { return closeButton; }
    juce::String getReferenceText() const               { return referenceLabel.getText(); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent&) override   {}   // the faceplate under it takes no clicks

private:
    /** Buttons, tick box and texts that grow with the panel, in the faceplate menu's colours. */
    struct PanelLookAndFeel final : public juce::LookAndFeel_V4
    {
        PanelLookAndFeel();

        juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
        void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    void stepReference (int hertz);
    void showReference();
    float getScale() const noexcept     { return (float) getWidth() / 400.0f; }

    PellmoraAudioProcessor& processor;
    PanelLookAndFeel panelLookAndFeel;

    TunerDisplay display { processor.getTuner() };
    TunerMuteButton muteButton { processor, "Mute while tuning" };
    juce::TextButton lowerReference { juce::String::fromUTF8 ("\u2212") }, raiseReference { "+" };
    juce::Label referenceLabel;
    juce::TextButton closeButton { "Close" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerPanel)
};
