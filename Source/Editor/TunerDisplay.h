#pragma once

#include "Tuner/Tuner.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** What a tuner pedal shows: the note's name and octave, how many cents it is off, and a
    needle on a strip from -50 to +50 cents that eases towards each reading at the display's
    rate, green while the string is within 2 cents.

    It keeps the tuner open (Tuner::open) while it is visible inside a parent: hide it, or
    delete it, to close the tuner, and with it the tuner's mute. Any window or strip can hold
    one; it draws everything in proportion to its own size. */
class TunerDisplay final : public juce::Component,
                           private juce::Timer
{
public:
    explicit TunerDisplay (Tuner& tunerToShow);
    ~TunerDisplay() override;

    /** "E2" while a note shows, empty while none does. */
    juce::String getNoteText() const;

    /** Where the needle stands, in cents, after easing. */
    double getNeedleCents() const noexcept     { return needleCents; }

    /** Whether the shown note is in tune: within this many cents. */
    static constexpr double inTuneCents = 2.0;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

private:
    void timerCallback() override;
    void updateListening();
    void paintStrip (juce::Graphics& g, juce::Rectangle<float> area, float scale) const;

    Tuner& tuner;
    bool listening = false;

    bool hasNote = false;
    int midiNote = 0;
    double targetCents = 0.0, needleCents = 0.0;
    float needleOpacity = 0.0f;
    double lastHeardSeconds = 0.0, lastTickSeconds = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerDisplay)
};
