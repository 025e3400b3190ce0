// The gate's mark follows the gate chosen from anywhere, whatever the window painted meanwhile.

#include "Editor/NoiseGateMark.h"

#include <gtest/gtest.h>

namespace
{
constexpr float scaleX = 400.0f / 1023.0f, scaleY = 601.0f / 1537.0f;

/** A window that paints nothing but the mark, at the opening size. Every repaint it is asked
    for reaches its cached image first, which notes the area; no display is needed. */
struct MarkWindow final : public juce::Component
{
    struct RepaintsAsked final : public juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                            { areas.push_back ({ 0, 0, 400, 601 }); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return true; }
        void releaseResources() override {}

        std::vector<juce::Rectangle<int>> areas;
    };

    explicit MarkWindow (const PellmoraAudioProcessor& processor) : mark (*this, processor)
    {
        setSize (400, 601);
        setVisible (true);
        setCachedComponentImage (repaints = new RepaintsAsked());
    }

    void paint (juce::Graphics& g) override
    {
        mark.paint (g, { scaleX, scaleY });
    }

    bool wasAskedToRepaint (juce::Rectangle<int> area) const
    {
        for (const auto& asked : repaints->areas)
            if (asked.contains (area))
                return true;

        return false;
    }

    NoiseGateMark mark;
    RepaintsAsked* repaints = nullptr;   // owned by the component
};

juce::Rectangle<int> getMarkArea()
{
    const auto place = NoiseGateMark::getFaceplateArea();
    return juce::Rectangle<float> (place.getX() * scaleX, place.getY() * scaleY,
                                   place.getWidth() * scaleX, place.getHeight() * scaleY).getSmallestIntegerContainer();
}

template <typename Condition>
bool runMessagesFor (int milliseconds, Condition condition)
{
    for (int i = 0; i < milliseconds / 10 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return condition();
}
} // namespace

// Choose Medium and let only a knob far from the mark be painted before the mark's timer looks:
// the mark's line must still be repainted, and choosing Heavy after it must repaint it again.
TEST (NoiseGateMark, RepaintsItsLineForEveryChangeWhateverElseWasPainted)
{
    PellmoraAudioProcessor processor;
    MarkWindow window (processor);
    const auto knob = juce::Rectangle<int> (50, 300, 60, 60);
    ASSERT_FALSE (getMarkArea().intersects (knob));

    for (auto setting : { NoiseGateSetting::medium, NoiseGateSetting::heavy })
    {
        SCOPED_TRACE (getNoiseGateName (setting));
        processor.setNoiseGate (setting);

        // What the display does at once for a turned knob.
        juce::Image part (juce::Image::RGB, window.getWidth(), window.getHeight(), true);
        juce::Graphics g (part);
        g.reduceClipRegion (knob);
        window.paint (g);

        window.repaints->areas.clear();
        EXPECT_TRUE (runMessagesFor (2000, [&] { return window.wasAskedToRepaint (getMarkArea()); }))
            << "the mark's line was not repainted";
    }
}
