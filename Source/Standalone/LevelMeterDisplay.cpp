/*
 * Draws one meter from the state its MeterBallistics keeps. update() moves a reading into the
 * ballistics and asks for a repaint; paint() then only reads that state, placing everything by
 * getLayout(). Because taking a reading restarts the measurement's peaks, each measurement should
 * feed one display only: two would take peaks from each other.
 */
#include "LevelMeterDisplay.h"

#include "Editor/Palette.h"

namespace
{
constexpr float amberFromDecibels = -18.0f;
constexpr float redFromDecibels = -6.0f;
constexpr std::array<float, 5> scaleMarks { -48.0f, -24.0f, -12.0f, -6.0f, 0.0f };

const juce::Colour barBackground { 0xFF101418 };
const juce::Colour green { 0xFF3FBF5F };
const juce::Colour clipRed { 0xFFE5413B };

// From the floor at the bar's left to full scale at its right, linear in decibels.
float xOf (juce::Rectangle<float> bar, float decibels)
{
    // With the floor at -60, a level of -24 dB gives 36 / 60 = 0.6 of the width; levels outside
    // the scale stop at the bar's ends.
    const auto proportion = (decibels - MeterBallistics::floorDecibels) / -MeterBallistics::floorDecibels;
    return bar.getX() + juce::jlimit (0.0f, 1.0f, proportion) * bar.getWidth();
}

void fillLevel (juce::Graphics& g, juce::Rectangle<float> bar, float decibels, float alpha)
{
    // Must stay in ascending order: each zone ends where the next begins, and fillLevel stops at
    // the first one the level does not reach.
    const std::array<std::pair<float, juce::Colour>, 3> zones { { { MeterBallistics::floorDecibels, green },
                                                                  { amberFromDecibels, Palette::amber },
                                                                  { redFromDecibels, clipRed } } };

    for (size_t zone = 0; zone < zones.size(); ++zone)
    {
        const auto from = zones[zone].first;
        // For -12 dB, green runs from -60 to -18 and amber from -18 to -12; red would start at -6,
        // beyond the level, so the loop ends. At the floor nothing is drawn.
        const auto to = juce::jmin (decibels, zone + 1 < zones.size() ? zones[zone + 1].first : 0.0f);

        if (to <= from)
            break;

        g.setColour (zones[zone].second.withMultipliedAlpha (alpha));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (xOf (bar, from), bar.getY(), xOf (bar, to), bar.getBottom()));
    }
}
} // namespace

LevelMeterDisplay::LevelMeterDisplay (const juce::String& label, LevelMeasurement& measurementToShow)
    : labelText (label), measurement (measurementToShow)
{
    setOpaque (false);
}

void LevelMeterDisplay::update (double nowSeconds)
{
    ballistics.update (measurement.read(), nowSeconds);
    repaint();
}

juce::String LevelMeterDisplay::getHeldPeakText (float decibels)
{
    return decibels <= MeterBallistics::floorDecibels ? juce::String ("-inf") : juce::String (decibels, 1);
}

LevelMeterDisplay::Layout LevelMeterDisplay::getLayout() const
{
    auto area = getLocalBounds().toFloat();
    const auto height = area.getHeight();

    // All sizes but the bars' width follow the height, and the clip mark is cut from the right
    // before the number, so it sits outermost. At 300 by 20 the label takes 26, the clip mark's
    // slot 14 and the number 38, leaving 222 for the bars.
    Layout layout;
    layout.label = area.removeFromLeft (1.3f * height);
    layout.clipMark = area.removeFromRight (0.7f * height).reduced (0.1f * height);
    layout.number = area.removeFromRight (1.9f * height);
    layout.bars = area.reduced (0.0f, 0.08f * height);
    return layout;
}

void LevelMeterDisplay::paint (juce::Graphics& g)
{
    const auto layout = getLayout();
    const auto textHeight = 0.62f * (float) getHeight();
    // At least one, so that an empty bar shows before the first reading and barHeight never
    // divides by zero.
    const auto numChannels = juce::jlimit (1, LevelMeasurement::maxChannels, ballistics.getNumChannels());

    g.setFont (juce::Font (textHeight, juce::Font::bold));
    g.setColour (Palette::cabinetText.withAlpha (0.8f));
    g.drawText (labelText, layout.label, juce::Justification::centredLeft, false);

    g.setColour (barBackground);
    g.fillRect (layout.bars);

    // The scale's marks are drawn across every bar, so they read as one ruler.
    const auto gap = numChannels > 1 ? juce::jmax (1.0f, 0.06f * layout.bars.getHeight()) : 0.0f;
    // Two bars in a height of 20 leave a gap of 1 and 9.4 for each bar, as 0.06 * 20 = 1.2 would
    // give a gap of 1.2 and 9.4.
    const auto barHeight = (layout.bars.getHeight() - gap * (float) (numChannels - 1)) / (float) numChannels;
    auto heldPeak = MeterBallistics::floorDecibels;
    auto clipped = false;

    for (int index = 0; index < numChannels; ++index)
    {
        const auto& channel = ballistics.getChannel (index);
        const auto bar = layout.bars.withY (layout.bars.getY() + (float) index * (barHeight + gap)).withHeight (barHeight);

        // The faint peak goes first and the solid RMS covers it, so the peak is seen only where it
        // reaches beyond the RMS.
        fillLevel (g, bar, channel.peakDecibels, 0.45f);
        fillLevel (g, bar, channel.rmsDecibels, 1.0f);

        // One number and one clip mark serve every channel: the loudest held peak, and a clip on
        // either.
        heldPeak = juce::jmax (heldPeak, channel.heldPeakDecibels);
        clipped = clipped || channel.clipped;
    }

    g.setColour (juce::Colours::white.withAlpha (0.35f));

    // Shifted by half its width, so the line is centred on its level.
    for (auto mark : scaleMarks)
        g.fillRect (juce::Rectangle<float> (xOf (layout.bars, mark) - 0.5f, layout.bars.getY(), 1.0f, layout.bars.getHeight()));

    g.setColour (heldPeak >= redFromDecibels ? clipRed : Palette::cabinetText);
    g.setFont (juce::Font (textHeight, juce::Font::plain));
    g.drawText (getHeldPeakText (heldPeak), layout.number, juce::Justification::centredRight, false);

    g.setColour (clipped ? clipRed : barBackground);
    g.fillRoundedRectangle (layout.clipMark, 0.15f * layout.clipMark.getHeight());
}

void LevelMeterDisplay::mouseDown (const juce::MouseEvent&)
{
    ballistics.clearHolds();
    // Shows the cleared marks at once, without waiting for the next update().
    repaint();
}
