#pragma once

#include "LevelMeasurement.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One meter of the app's strip, drawn from what MeterBallistics keeps: a label ("IN", "OUT"),
    a bar per channel (two for a stereo signal) on a scale from -60 to 0 dBFS, the RMS level
    solid and the peak above it lighter, in green, then amber from -18 dBFS and red from -6 dBFS
    as on an interface; the held peak as a number; a red clip mark. A click clears the held peak
    and the clip mark. */
class LevelMeterDisplay final : public juce::Component
{
public:
    LevelMeterDisplay (const juce::String& label, LevelMeasurement& measurementToShow);

    /** Takes a reading; time in seconds from any fixed start. */
    void update (double nowSeconds);

    const MeterBallistics& getBallistics() const noexcept   { return ballistics; }

    /** The words of the held-peak number for a level, e.g. "-12.3"; "-inf" at the floor. */
    static juce::String getHeldPeakText (float decibels);

    /** Where the bars, the number and the clip mark are drawn, in the meter's own pixels. */
    struct Layout
    {
        juce::Rectangle<float> label, bars, number, clipMark;
    };

    Layout getLayout() const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    const juce::String labelText;
    LevelMeasurement& measurement;
    MeterBallistics ballistics;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeterDisplay)
};
