#pragma once

#include "LevelMeterDisplay.h"
#include "PresetStepper.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The app's own strip above the faceplate, drawn to the faceplate's width and growing with it:
    the preset that plays with previous and next buttons (a click on its name opens the preset
    menu), the input trim, the input and output meters, and a place kept for the tuner
    (StripTuner.h), which the app's window gives it.

    Laid out in strip units: the strip is designUnits wide at any size, so what fits at the
    app's smallest window fits at every size. The meters take a reading and repaint at the
    display's rate. */
class AppStrip final : public juce::Component
{
public:
    /** The trim value is in dB, the app's own setting; the measurements are written by the audio
        callback. */
    AppStrip (PellmoraAudioProcessor& processor, juce::Value trimDecibels,
              LevelMeasurement& inputLevels, LevelMeasurement& outputLevels);
    ~AppStrip() override;

    /** The strip's height for a window of this width. */
    static int getHeightForWidth (int width) noexcept;

    /** Shows a tuner in the place kept for it (nullptr: the place stays empty). The strip lays it
        out and does not own it. */
    void setTuner (juce::Component* tuner);

    /** Where the tuner goes, in the strip's pixels. */
    juce::Rectangle<int> getTunerArea() const;

    /** Shows the preset that plays now; the strip also asks a few times a second by itself. */
    void updatePresetName();

    LevelMeterDisplay& getInputMeter() noexcept    { return inputMeter; }
    LevelMeterDisplay& getOutputMeter() noexcept   { return outputMeter; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr float designUnits = 400.0f;
    static constexpr float heightInUnits = 60.0f;

private:
    /** The strip's text grows with it. */
    struct StripLookAndFeel final : public juce::LookAndFeel_V4
    {
        float textHeight = 13.0f;

        juce::Font getTextButtonFont (juce::TextButton&, int) override   { return juce::Font (textHeight, juce::Font::bold); }
        juce::Font getLabelFont (juce::Label&) override                  { return juce::Font (textHeight, juce::Font::plain); }
        juce::Font getPopupMenuFont() override                           { return juce::Font (juce::jmax (17.0f, textHeight)); }
    };

    juce::Rectangle<float> inUnits (float x, float y, float width, float height) const;
    void showPresetMenu();
    void onDisplayFrame();

    PellmoraAudioProcessor& processor;
    StripLookAndFeel stripLookAndFeel;
    PresetStepper presets;

    juce::TextButton previousButton { "<" }, nextButton { ">" }, presetName;
    juce::Label trimLabel;
    juce::Slider trim;
    juce::Value trimValue;
    LevelMeterDisplay inputMeter, outputMeter;
    juce::Component::SafePointer<juce::Component> tuner;

    juce::VBlankAttachment displayFrames;
    double presetCheckDue = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppStrip)
};
