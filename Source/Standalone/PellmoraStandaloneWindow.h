#pragma once

#include "AppWindowContent.h"
#include "AudioDeviceReconnection.h"

/** The app's window: JUCE's standalone window rebuilt around the app's own holder (input trim,
    meters) and content (the muted-input bar that unmutes, the strip, the faceplate), with an
    Options button in its title bar.

    Its title also tells the player when no audio device is open: on a machine without a sound
    card, or while the JACK server it plays through is gone (then it says that it waits for the
    server), the faceplate alone would look as if it were working. A device that goes away (the
    JACK server stops, an interface is unplugged) is reopened as soon as it is back, and the title
    says so for a while. The title also names the preset that plays, until a knob moves off it.
    The window comes back at the size and place it was left at. */
class PellmoraStandaloneWindow final : public juce::DocumentWindow,
                                       private juce::ChangeListener,
                                       private juce::Value::Listener,
                                       private juce::Timer
{
public:
    PellmoraStandaloneWindow (const juce::String& appName, juce::PropertySet* settings);
    ~PellmoraStandaloneWindow() override;

    juce::AudioProcessor* getAudioProcessor() const noexcept     { return pluginHolder->processor.get(); }
    juce::AudioDeviceManager& getDeviceManager() const noexcept  { return pluginHolder->deviceManager; }
    PellmoraPluginHolder& getPluginHolder() noexcept             { return *pluginHolder; }
    juce::AudioProcessorEditor* getEditor() const;

    /** JUCE's own Options items, by the IDs JUCE gives them: 1 the audio settings, 2 and 3 saving
        and loading a state file, 4 the default state. */
    void handleMenuResult (int result);

    /** Deletes and makes the processor again, at its default state, as JUCE's window does. */
    void resetToDefaultState();

    /** Menus opened from the window's title bar are drawn as the faceplate's, at its size. */
    juce::LookAndFeel& getMenuLookAndFeel();

    /** The title's words while the device is not running. */
    static constexpr const char* noDeviceText = "no audio device";
    static constexpr const char* waitingForJackText = "waiting for the JACK server";

    void closeButtonPressed() override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void valueChanged (juce::Value&) override;
    void timerCallback() override;

    void updateContent();
    void restoreFaceplateSize();
    void placeWhereItWasLeft();
    void updateTitle();

    static constexpr int timerMilliseconds = 500;
    static constexpr int reconnectionShownTicks = 10000 / timerMilliseconds;
    // Plain ASCII: JUCE hands the title to X11 through the C locale, which drops a dash of
    // any other kind from what the desktop shows.
    static constexpr const char* separator = " - ";

    static constexpr int minimumTitleBarShown = 100;
    static constexpr const char* editorWidthSetting = "faceplateWidth";
    static constexpr const char* editorHeightSetting = "faceplateHeight";

    const juce::String title;
    juce::PropertySet* const settings;
    std::unique_ptr<PellmoraPluginHolder> pluginHolder;
    juce::TextButton optionsButton { "Options" };
    AppWindowConstrainer constrainer { *this };
    juce::Value trimDecibels;

    int ticksToShowReconnection = 0;
    PresetInUse presetInUse;

    // After the holder, so its trials have stopped before the device manager goes.
    AudioDeviceReconnection reconnection { getDeviceManager() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PellmoraStandaloneWindow)
};
