/*
 * Lays out and drives the controls above the faceplate: buttons step or pick a preset through the
 * processor, a slider writes a shared trim value, and two meters show measurements filled
 * elsewhere. Positions are constants in design units that inUnits() scales to pixels, so resized()
 * works out the whole layout from the width alone. A display callback refreshes the meters on
 * every frame and the preset's name more rarely.
 */
#include "AppStrip.h"

#include "Editor/Palette.h"
#include "FactoryPresetMenu.h"
#include "InputTrim.h"

namespace
{
// Strip units (AppStrip::designUnits across): two rows, the preset and the trim on the left,
// the meters in the middle, the tuner's place at the right.
constexpr float margin = 4.0f, rowHeight = 24.0f, rowGap = 4.0f;
// From left to right, the preset and trim take units 4 to 150, the meters 154 to 324 and the tuner
// 328 to 396. Downwards, 4 + 24 + 4 + 24 + 4 makes 60, so a change here must still fit designUnits
// and heightInUnits.
constexpr float leftWidth = 146.0f, meterX = leftWidth + 2.0f * margin, meterWidth = 170.0f;
constexpr float tunerX = meterX + meterWidth + margin;
constexpr float buttonWidth = 22.0f, trimLabelWidth = 34.0f;
constexpr float textHeightInUnits = 12.0f;

constexpr double presetCheckSeconds = 0.25;

double secondsNow()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}
} // namespace

AppStrip::AppStrip (PellmoraAudioProcessor& processorToShow, juce::Value trimDecibels,
                    LevelMeasurement& inputLevels, LevelMeasurement& outputLevels)
    : processor (processorToShow),
      inputMeter ("IN", inputLevels),
      outputMeter ("OUT", outputLevels),
      displayFrames (this, [this] { onDisplayFrame(); })
{
    setLookAndFeel (&stripLookAndFeel);
    setOpaque (true);

    previousButton.onClick = [this] { presets.step (processor, -1); updatePresetName(); };
    nextButton.onClick = [this] { presets.step (processor, 1); updatePresetName(); };
    presetName.onClick = [this] { showPresetMenu(); };

    for (auto* button : { &previousButton, &presetName, &nextButton })
    {
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    trimLabel.setText ("TRIM", juce::dontSendNotification);
    trimLabel.setColour (juce::Label::textColourId, Palette::cabinetText.withAlpha (0.8f));
    addAndMakeVisible (trimLabel);

    trim.setSliderStyle (juce::Slider::LinearHorizontal);
    trim.setTextBoxStyle (juce::Slider::TextBoxRight, false, 60, 20);
    // 3 dB reads "+3.0 dB" and zero has no sign; the parser below drops the unit again, so the
    // text shown can be typed back.
    trim.textFromValueFunction = [] (double decibels) { return (decibels > 0.0 ? "+" : "") + juce::String (decibels, 1) + " dB"; };
    trim.valueFromTextFunction = [] (const juce::String& text) { return text.retainCharacters ("+-.0123456789").getDoubleValue(); };
    trim.setRange (InputTrim::minimumDecibels, InputTrim::maximumDecibels, 0.5);
    trim.setDoubleClickReturnValue (true, 0.0);
    // The slider, trimValue and the caller's value end up sharing one source, so a drag writes the
    // app's setting directly and a change made elsewhere moves the slider.
    trimValue.referTo (trimDecibels);
    trim.getValueObject().referTo (trimValue);
    addAndMakeVisible (trim);

    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    updatePresetName();
}

AppStrip::~AppStrip()
{
    // The look and feel is a member and is destroyed before the Component base, so the base must
    // let go of it first.
    setLookAndFeel (nullptr);
}

int AppStrip::getHeightForWidth (int width) noexcept
{
    return juce::roundToInt ((float) width * heightInUnits / designUnits);
}

juce::Rectangle<float> AppStrip::inUnits (float x, float y, float width, float height) const
{
    // At 800 pixels wide the scale is 2; heights use it too, as the strip's height follows its
    // width.
    const auto scale = (float) getWidth() / designUnits;
    return { x * scale, y * scale, width * scale, height * scale };
}

juce::Rectangle<int> AppStrip::getTunerArea() const
{
    return inUnits (tunerX, margin, designUnits - margin - tunerX, 2.0f * rowHeight + rowGap).toNearestInt();
}

void AppStrip::setTuner (juce::Component* tunerToShow)
{
    if (tuner != nullptr)
        removeChildComponent (tuner);

    tuner = tunerToShow;

    if (tuner != nullptr)
    {
        addAndMakeVisible (tuner);
        tuner->setBounds (getTunerArea());
    }
}

void AppStrip::resized()
{
    // Comes first, since the label font below is made from it: 12 units at 800 pixels wide give
    // 24.
    stripLookAndFeel.textHeight = textHeightInUnits * (float) getWidth() / designUnits;

    const auto secondRow = margin + rowHeight + rowGap;
    previousButton.setBounds (inUnits (margin, margin, buttonWidth, rowHeight).toNearestInt());
    presetName.setBounds (inUnits (margin + buttonWidth, margin, leftWidth - 2.0f * buttonWidth, rowHeight).toNearestInt());
    nextButton.setBounds (inUnits (margin + leftWidth - buttonWidth, margin, buttonWidth, rowHeight).toNearestInt());

    trimLabel.setBounds (inUnits (margin, secondRow, trimLabelWidth, rowHeight).toNearestInt());
    trimLabel.setFont (stripLookAndFeel.getLabelFont (trimLabel).boldened());
    const auto trimArea = inUnits (margin + trimLabelWidth, secondRow, leftWidth - trimLabelWidth, rowHeight).toNearestInt();
    trim.setTextBoxStyle (juce::Slider::TextBoxRight, false, juce::roundToInt (0.42f * (float) trimArea.getWidth()), trimArea.getHeight());
    trim.setBounds (trimArea);

    inputMeter.setBounds (inUnits (meterX, margin, meterWidth, rowHeight).toNearestInt());
    outputMeter.setBounds (inUnits (meterX, secondRow, meterWidth, rowHeight).toNearestInt());

    if (tuner != nullptr)
        tuner->setBounds (getTunerArea());
}

void AppStrip::paint (juce::Graphics& g)
{
    // The strip is declared opaque, so what lies behind it is not drawn and this fill has to cover
    // every pixel.
    g.fillAll (Palette::menuBackground);
    g.setColour (Palette::boxOutline);
    g.fillRect (getLocalBounds().removeFromBottom (1));
}

void AppStrip::updatePresetName()
{
    const auto name = presets.describe (processor);
    presetName.setButtonText (name.isEmpty() ? juce::String ("Presets") : name);
}

void AppStrip::showPresetMenu()
{
    // The menu answers after this method has returned, when the strip may already be gone. Closing
    // the menu without a choice ends in the same callback, which then just reads the name again.
    juce::Component::SafePointer<AppStrip> safeThis (this);
    makeFactoryPresetMenu (processor).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetName)
                                                                                .withMinimumWidth (presetName.getWidth()),
                                                     [safeThis] (int)
                                                     {
                                                         if (safeThis != nullptr)
                                                             safeThis->updatePresetName();
                                                     });
}

// Readings at the display's rate; the preset's name, which reads the player's folder, less often.
void AppStrip::onDisplayFrame()
{
    const auto now = secondsNow();
    inputMeter.update (now);
    outputMeter.update (now);

    // The due time starts at zero, so the first frame checks; at 60 frames a second the next check
    // comes about 15 frames later.
    if (now >= presetCheckDue)
    {
        presetCheckDue = now + presetCheckSeconds;
        updatePresetName();
    }
}
