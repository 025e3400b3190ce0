#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The bar across the top of the app's window while its input is muted (as JUCE's standalone
    starts, so that a microphone does not feed back into speakers): it says so and unmutes in
    one click, or opens the audio settings. The mute is JUCE's value: the bar shows while it is
    true and clears it. */
class InputMutedBar final : public juce::Component
{
public:
    InputMutedBar (juce::Value muteInput, std::function<void()> showAudioSettings);

    static constexpr int height = 30;
    static constexpr const char* message = "Audio input is muted to avoid a feedback loop";

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Value mute;
    juce::Label text { "notification", message };
    juce::TextButton unmuteButton { "Unmute input" }, settingsButton { juce::String::fromUTF8 ("Settings\u2026") };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputMutedBar)
};
