#pragma once

#include "ParameterValues.h"
#include "PluginEditor.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

// The editor's private parts, for tests that check its children, its pictures and the
// faceplate size that drives its layout.
struct PellmoraAudioProcessorEditorTestAccess
{
    PellmoraAudioProcessorEditor& editor;

    std::array<juce::Component*, 19> childrenInOrder()
    {
        auto& e = editor;
        return { &e.blankLabel1, &e.blankLabel2, &e.blankLabel3, &e.ampCleanButton, &e.ampFullButton,
                 &e.ampHiGainButton, &e.bassSlider, &e.bassLabel, &e.midSlider, &e.midLabel, &e.trebleSlider,
                 &e.trebleLabel, &e.gainSlider, &e.gainLabel, &e.volumeSlider, &e.volumeLabel, &e.cabLabel,
                 &e.cabBox, &e.bypassButton };
    }

    std::array<juce::TextButton*, 3> ampButtons()
    {
        return { &editor.ampCleanButton, &editor.ampFullButton, &editor.ampHiGainButton };
    }

    // In the order Bass, Mid, Treble, Gain, Volume.
    std::array<juce::Slider*, 5> knobs()
    {
        return { &editor.bassSlider, &editor.midSlider, &editor.trebleSlider, &editor.gainSlider, &editor.volumeSlider };
    }

    std::array<juce::Label*, 9> labels()
    {
        auto& e = editor;
        return { &e.blankLabel1, &e.blankLabel2, &e.blankLabel3, &e.bassLabel, &e.midLabel,
                 &e.trebleLabel, &e.gainLabel, &e.volumeLabel, &e.cabLabel };
    }

    juce::ComboBox& cabBox()                { return editor.cabBox; }
    juce::TextButton& bypassButton()        { return editor.bypassButton; }
    juce::Image& backgroundImage()          { return editor.backgroundImage; }
    juce::Image& bypassLightImage()         { return editor.bypassLightImage; }
    auto& knobImages()                      { return editor.customLookAndFeel.knobImages; }
    auto& ampHitAreas()                     { return editor.ampHitAreas; }
    ResponsesMenu& responsesMenu()          { return editor.responsesMenu; }
    const juce::String& noticeText()        { return editor.notice.getText(); }
    void hideNotice()                       { editor.notice.hide(); }
    void showNotice (const juce::String& text) { editor.notice.show (text); }

    // What the constructor does once it has decoded a faceplate picture.
    void adoptFaceplate (const juce::Image& faceplate)
    {
        editor.backgroundImage = faceplate;
        editor.backgroundSize = { (float) faceplate.getWidth(), (float) faceplate.getHeight() };
        editor.updateResizeConstraints();
        editor.resized();
    }
};

// One processor with its editor, built the way a host opens the window.
class EditorTest : public ::testing::Test
{
protected:
    PellmoraAudioProcessor processor;
    std::unique_ptr<PellmoraAudioProcessorEditor> editor {
        dynamic_cast<PellmoraAudioProcessorEditor*> (processor.createEditor())
    };
    PellmoraAudioProcessorEditorTestAccess access { *editor };

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }

    void setPlainValue (const char* id, float value) { ::setPlainValue (processor, id, value); }
    float plainValue (const char* id)                { return ::plainValue (processor, id); }

    juce::Image render() { return editor->createComponentSnapshot (editor->getLocalBounds()); }

    // Runs the message loop until the condition holds, for at most about five seconds.
    template <typename Condition>
    static bool runMessagesUntil (Condition condition)
    {
        for (int i = 0; i < 1000 && ! condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        return condition();
    }
};
