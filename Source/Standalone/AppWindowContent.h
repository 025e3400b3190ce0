#pragma once

#include "AppStrip.h"
#include "InputMutedBar.h"
#include "PellmoraPluginHolder.h"
#include "StripTuner.h"

/** What the app's window holds, top to bottom: the bar that says the input is muted (while it
    is), the app's strip with the tuner in it, and the faceplate. The faceplate keeps its own size
    rules; the strip takes the faceplate's width and the height that goes with it, and the content
    is always exactly as large as the three together, as JUCE's own standalone content is around
    its editor. The editor and the strip's tuner are made here for the holder's processor and go
    with the content: a new processor (the default state) comes with new content. */
class AppWindowContent final : public juce::Component,
                               private juce::ComponentListener,
                               private juce::Value::Listener
{
public:
    AppWindowContent (PellmoraPluginHolder& holder, juce::Value trimDecibels);
    ~AppWindowContent() override;

    juce::AudioProcessorEditor* getEditor() const noexcept   { return editor.get(); }
    AppStrip& getStrip() noexcept                             { return strip; }

    /** How much of the content lies above a faceplate of this width. */
    int getHeightAboveFaceplate (int faceplateWidth) const;

    void resized() override;

private:
    void componentMovedOrResized (juce::Component&, bool, bool) override;
    void valueChanged (juce::Value&) override;
    void fitToEditor();

    PellmoraPluginHolder& holder;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    InputMutedBar mutedBar;
    StripTuner tuner;   // laid out by the strip, which does not own it
    AppStrip strip;
    juce::Value inputMuted;
    bool isFittingToEditor = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppWindowContent)
};

/** Sizes the app's window so that the faceplate inside it keeps its own size rules (limits and
    proportions), with the strip above it at the height that goes with the faceplate's width:
    without this, the window would be set to a size the faceplate refuses, and then set again. */
class AppWindowConstrainer final : public juce::ComponentBoundsConstrainer
{
public:
    explicit AppWindowConstrainer (juce::ResizableWindow& window) : appWindow (window) {}

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    juce::ResizableWindow& appWindow;
};
