// The app's strip drawn at the app's smallest and largest widths: everything in its place at both,
// the text growing with it, the meters drawing what was measured, the trim and the tuner's place.

#include "Standalone/AppStrip.h"
#include "Standalone/InputTrim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

void feedSines (LevelMeasurement& measurement, std::vector<float> amplitudes, float clipAt = 2.0f)
{
    const auto numChannels = (int) amplitudes.size();
    juce::AudioBuffer<float> block (numChannels, 480);

    for (int start = 0; start < 48000; start += block.getNumSamples())
    {
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (channel, i, juce::jlimit (-clipAt, clipAt, amplitudes[(size_t) channel]
                                                 * (float) std::sin (2.0 * pi * 997.0 * (start + i) / 48000.0)));

        measurement.measure (block.getArrayOfReadPointers(), numChannels, block.getNumSamples());
    }
}

bool isLit (juce::Colour colour)    { return colour.getPerceivedBrightness() > 0.15f; }

/** How far from the bar's left the coloured run along this row of the picture reaches. */
int litRunEnd (const juce::Image& image, juce::Rectangle<int> bar, int y)
{
    auto x = bar.getX();

    while (x < bar.getRight() && isLit (image.getPixelAt (x, y)))
        ++x;

    return x;
}

class StripAtWidth : public ::testing::TestWithParam<int>
{
protected:
    StripAtWidth()
    {
        strip.setSize (GetParam(), AppStrip::getHeightForWidth (GetParam()));
    }

    juce::Image render() { return strip.createComponentSnapshot (strip.getLocalBounds(), true, 1.0f); }

    PellmoraAudioProcessor processor;
    juce::Value trimDecibels { juce::var (0.0) };
    LevelMeasurement inputLevels, outputLevels;
    AppStrip strip { processor, trimDecibels, inputLevels, outputLevels };
};
} // namespace

// Every control fits in the strip, none covers another, and the tuner's place at the right is
// kept free: a tuner given to the strip takes exactly that place.
TEST_P (StripAtWidth, LaysEverythingOutInItsOwnPlaceWithTheTunersKeptFree)
{
    const auto width = GetParam();
    EXPECT_EQ (strip.getHeight(), juce::roundToInt (width * 60.0 / 400.0));

    const auto tunerArea = strip.getTunerArea();
    EXPECT_GE (tunerArea.getWidth(), width / 7);
    EXPECT_GE (tunerArea.getHeight(), strip.getHeight() * 3 / 4);
    EXPECT_EQ (tunerArea.getRight(), width - juce::roundToInt (4.0f * (float) width / 400.0f));

    std::vector<juce::Rectangle<int>> taken { tunerArea };

    for (auto* child : strip.getChildren())
    {
        const auto bounds = child->getBounds();
        SCOPED_TRACE (child->getName() + " " + bounds.toString());
        EXPECT_FALSE (bounds.isEmpty());
        EXPECT_TRUE (strip.getLocalBounds().contains (bounds));

        for (const auto& other : taken)
            EXPECT_FALSE (bounds.intersects (other)) << "overlaps " << other.toString();

        taken.push_back (bounds);
    }

    // Nothing is drawn in the tuner's place until a tuner is there.
    const auto image = render();
    const auto background = image.getPixelAt (tunerArea.getX(), tunerArea.getY());

    for (int y = tunerArea.getY(); y < tunerArea.getBottom(); y += 3)
        for (int x = tunerArea.getX(); x < tunerArea.getRight(); x += 3)
            ASSERT_EQ (image.getPixelAt (x, y), background) << x << ", " << y;

    juce::Component tuner;
    strip.setTuner (&tuner);
    EXPECT_EQ (tuner.getParentComponent(), &strip);
    EXPECT_EQ (tuner.getBounds(), tunerArea);
    strip.setSize (width * 2, AppStrip::getHeightForWidth (width * 2));
    EXPECT_EQ (tuner.getBounds(), strip.getTunerArea()) << "the tuner did not follow the strip";
    strip.setTuner (nullptr);
    EXPECT_EQ (tuner.getParentComponent(), nullptr);
}

// A stereo input draws two bars, each to its own channel's peak (-6 and -18 dBFS); a mono
// output one bar across both halves; the clip mark lights only on the meter whose signal clipped,
// and the held peaks are written as numbers.
TEST_P (StripAtWidth, DrawsEachMetersChannelsToTheirLevelsAndTheClipMarkWhereItClipped)
{
    feedSines (inputLevels, { 0.5f, 0.125f });
    feedSines (outputLevels, { 1.5f }, 1.0f);
    strip.getInputMeter().update (1.0);
    strip.getOutputMeter().update (1.0);
    const auto image = render();

    const auto xOfLevel = [] (juce::Rectangle<float> bars, float decibels)
    {
        return bars.getX() + (decibels + 60.0f) / 60.0f * bars.getWidth();
    };

    struct Row
    {
        LevelMeterDisplay* meter;
        float fromTop;      // of the bars' height
        float decibels;     // where the coloured run ends
    };

    for (const auto& row : { Row { &strip.getInputMeter(), 0.2f, -6.02f }, Row { &strip.getInputMeter(), 0.8f, -18.06f },
                             Row { &strip.getOutputMeter(), 0.2f, 0.0f }, Row { &strip.getOutputMeter(), 0.8f, 0.0f } })
    {
        const auto bars = row.meter->getLayout().bars + row.meter->getPosition().toFloat();
        const auto y = juce::roundToInt (bars.getY() + row.fromTop * bars.getHeight());
        SCOPED_TRACE (juce::String (row.decibels) + " dBFS, row " + juce::String (y));
        EXPECT_NEAR (litRunEnd (image, bars.getSmallestIntegerContainer(), y), xOfLevel (bars, row.decibels), 3.0f);
    }

    const auto clipMarkIsRed = [&image] (LevelMeterDisplay& meter)
    {
        const auto centre = (meter.getLayout().clipMark + meter.getPosition().toFloat()).getCentre().roundToInt();
        const auto colour = image.getPixelAt (centre.x, centre.y);
        return colour.getRed() > 0xC0 && colour.getGreen() < 0x80;
    };

    EXPECT_FALSE (clipMarkIsRed (strip.getInputMeter()));
    EXPECT_TRUE (clipMarkIsRed (strip.getOutputMeter()));

    EXPECT_EQ (LevelMeterDisplay::getHeldPeakText (strip.getInputMeter().getBallistics().getChannel (0).heldPeakDecibels), "-6.0");
    EXPECT_EQ (LevelMeterDisplay::getHeldPeakText (MeterBallistics::floorDecibels), "-inf");
}

// The preset's name is written at the strip's size: three times as wide, three times as tall.
TEST_P (StripAtWidth, WritesThePresetsNameAtItsSize)
{
    const auto textHeightIn = [this] (juce::Component& child)
    {
        const auto image = render();
        const auto area = child.getBounds();
        int top = area.getBottom(), bottom = area.getY();

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX() + 2; x < area.getRight() - 2; ++x)
                if (image.getPixelAt (x, y).getPerceivedBrightness() > 0.8f)
                {
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y + 1);
                }

        return bottom - top;
    };

    juce::Component* presetName = nullptr;

    for (auto* child : strip.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "Presets")
            presetName = button;

    ASSERT_NE (presetName, nullptr) << "no preset plays: the button says Presets";
    const auto expected = 9.0f * (float) GetParam() / 400.0f;   // the capitals of 12-unit text
    EXPECT_NEAR ((float) textHeightIn (*presetName), expected, 0.35f * expected);
}

INSTANTIATE_TEST_SUITE_P (Widths, StripAtWidth, ::testing::Values (400, 1200));

// The trim is the app's value in decibels: the strip shows it and sets it, within -24 to +24 dB,
// and the settings keep it (at 0 dB when they keep none or something out of range).
TEST (AppStripTrim, ShowsAndSetsTheAppsValueWhichTheSettingsKeep)
{
    PellmoraAudioProcessor processor;
    juce::Value trimDecibels { juce::var (-6.0) };
    LevelMeasurement inputLevels, outputLevels;
    AppStrip strip { processor, trimDecibels, inputLevels, outputLevels };

    juce::Slider* trim = nullptr;

    for (auto* child : strip.getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            trim = slider;

    ASSERT_NE (trim, nullptr);
    EXPECT_EQ (trim->getValue(), -6.0);
    EXPECT_EQ (trim->getTextFromValue (trim->getValue()), "-6.0 dB");
    EXPECT_EQ (trim->getMinimum(), -24.0);
    EXPECT_EQ (trim->getMaximum(), 24.0);

    trim->setValue (30.0);
    EXPECT_EQ ((double) trimDecibels.getValue(), 24.0);

    juce::PropertySet settings;
    EXPECT_EQ (InputTrim::readDecibels (settings), 0.0f);
    InputTrim::writeDecibels (settings, 3.5f);
    EXPECT_EQ (InputTrim::readDecibels (settings), 3.5f);
    settings.setValue (InputTrim::settingName, 99.0);
    EXPECT_EQ (InputTrim::readDecibels (settings), 24.0f);
}
