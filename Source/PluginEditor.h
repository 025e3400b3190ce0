#pragma once

#include "PellmoraLookAndFeel.h"
#include "PluginProcessor.h"
#include "Editor/FaceplateMenu.h"
#include "Editor/CabinetDesignerPanel.h"
#include "Editor/FaceplateNotice.h"
#include "Editor/NoiseGateMark.h"
#include "Editor/ResponsesMenu.h"
#include "Editor/TunerPanel.h"

#include <array>
#include <memory>

//==============================================================================
/** The pedal window: a faceplate picture with five image knobs, three invisible click areas
    over the amplifier pictures, the cabinet menu, an invisible footswitch and the bypass light.

    Every position is given in pixels of the faceplate picture and scaled to the window, which
    keeps the picture's proportions. All settings live in the processor's parameters; the editor
    only shows and changes them.

    "Tuner" in the faceplate menu lays the tuner's panel over the whole faceplate (TunerPanel.h)
    until its "Close" button or the menu takes it away again.

    A WAV, AIFF, FLAC or Ogg Vorbis file dropped anywhere on the window becomes the chosen cabinet's response (see
    OwnResponses.h); the cabinet menu marks every cabinet that plays a response of the player's,
    and the one that plays the player's design. The faceplate menu's "Design a cabinet…" opens
    the designer over the faceplate (CabinetDesignerPanel).
*/
class PellmoraAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                           public juce::AudioProcessorValueTreeState::Listener,
                                           public juce::FileDragAndDropTarget,
                                           private juce::ChangeListener
{
public:
    explicit PellmoraAudioProcessorEditor (PellmoraAudioProcessor& pluginProcessor);
    ~PellmoraAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void parentSizeChanged() override;
    void mouseDown (const juce::MouseEvent& event) override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Lays the tuner's panel over the faceplate, or takes it away, as the menu's "Tuner" does. */
    void showTuner (bool shouldShow);

    //==============================================================================
    /** Opens the designer for the cabinet chosen now: the design in use when it plays as that
        cabinet, else the design moved to it, else one started from the cabinet's shipped
        response (or the default design, for a cabinet without one). */
    void openCabinetDesigner();
    void closeCabinetDesigner();

    //==============================================================================
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    friend struct PellmoraAudioProcessorEditorTestAccess;

    struct FaceplateSize
    {
        float width, height;
    };

    /** Repaints for automation that arrives on other threads, the audio thread among them: those
        only raise a flag, which a message-thread timer looks at, because posting a message takes
        a lock and may allocate. */
    struct RepaintFromOtherThreads final : private juce::Timer
    {
        explicit RepaintFromOtherThreads (juce::Component& componentToRepaint) : component (componentToRepaint)
        {
            startTimerHz (30);
        }

        void request() noexcept { wanted = true; }

    private:
        void timerCallback() override
        {
            if (wanted.exchange (false))
                component.repaint();
        }

        juce::Component& component;
        std::atomic<bool> wanted { false };
    };

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // One row per knob, in the order Bass, Mid, Treble, Gain, Volume.
    struct Knob
    {
        juce::Slider& slider;
        juce::Label& label;
        const char* printedName;
        const char* parameterId;
        std::unique_ptr<SliderAttachment>& attachment;
    };

    std::array<Knob, 5> getKnobs();

    // The steps of construction, in the order the constructor takes them.
    void addBlankLabels();
    void setUpAmpButtons();
    void setUpKnobs();
    void setUpCabinetBox();
    void setUpFootswitch();
    void loadPictures();
    void listenToParameters();

    void setAmpModel (int ampIndex);
    TunerMenuItem getTunerMenuItem();
    void paintHighlights (juce::Graphics& g);
    void updateCabinetMarks();
    void updateResizeConstraints();
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    PellmoraAudioProcessor& audioProcessor;

    // The look and feel outlives every child, which all draw through it.
    PellmoraLookAndFeel customLookAndFeel;

    ResponsesMenu responsesMenu { audioProcessor };
    FaceplateNotice notice { *this };
    NoiseGateMark noiseGateMark { *this, audioProcessor };

    juce::Image backgroundImage;
    juce::Image bypassLightImage;
    juce::Rectangle<float> bypassLightBounds;

    juce::Label blankLabel1, blankLabel2, blankLabel3;

    juce::TextButton ampCleanButton { "Clean" };
    juce::TextButton ampFullButton { "Full" };
    juce::TextButton ampHiGainButton { "Hi-Gain" };

    juce::Slider bassSlider, midSlider, trebleSlider, gainSlider, volumeSlider;
    juce::Label bassLabel, midLabel, trebleLabel, gainLabel, volumeLabel;

    juce::ComboBox cabBox;
    juce::Label cabLabel;
    juce::TextButton bypassButton;

    // Declared after the controls, so each attachment is destroyed before the control it drives.
    std::unique_ptr<SliderAttachment> bassAttachment, midAttachment, trebleAttachment,
                                      gainAttachment, volumeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> cabAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;

    FaceplateSize backgroundSize { 1023.0f, 1537.0f };
    std::array<juce::Rectangle<float>, 3> ampHitAreas;

    RepaintFromOtherThreads repaintFromOtherThreads { *this };

    // Made the first time it is shown, then only hidden and shown: its own Close button hides it.
    std::unique_ptr<TunerPanel> tunerPanel;

    // Above every control while it is open.
    std::unique_ptr<CabinetDesignerPanel> designerPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PellmoraAudioProcessorEditor)
};
