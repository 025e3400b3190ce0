#pragma once

#include "EditorChildren.h"
#include "ParameterValues.h"
#include "PluginEditor.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

// The editor's private parts that no public door reaches: the decoded pictures (the embedded
// ones always decode, so their failure can only be staged here), the amp areas kept in
// faceplate pixels, the responses menu and notice whose words the tests read, and the tuner's
// menu item and panel.
struct PellmoraAudioProcessorEditorTestAccess
{
    PellmoraAudioProcessorEditor& editor;

    juce::Image& backgroundImage()          { return editor.backgroundImage; }
    juce::Image& bypassLightImage()         { return editor.bypassLightImage; }
    auto& ampHitAreas()                     { return editor.ampHitAreas; }
    ResponsesMenu& responsesMenu()          { return editor.responsesMenu; }
    const juce::String& noticeText()        { return editor.notice.getText(); }
    void hideNotice()                       { editor.notice.hide(); }
    void showNotice (const juce::String& text) { editor.notice.show (text); }
    TunerMenuItem tunerMenuItem()           { return editor.getTunerMenuItem(); }
    TunerPanel* tunerPanel()                { return editor.tunerPanel.get(); }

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
    EditorChildren children { *editor };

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
