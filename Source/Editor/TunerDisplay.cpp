/*
 * Asks the tuner for a frequency sixty times a second and draws the note, its cents and a needle
 * that eases along a strip. Being visible inside a parent opens the tuner and starts the timer;
 * losing either closes it again. Each tick turns the frequency into a note and a target, then
 * moves the needle and its opacity part of the way there. Painting reads only what the ticks left
 * behind and never asks the tuner itself.
 */
#include "TunerDisplay.h"

#include "Dsp/MusicalNote.h"
#include "Palette.h"

#include <cmath>
#include <tuple>

namespace
{
constexpr int framesPerSecond = 60;

// How quickly the needle follows a new reading: about two thirds of the way in 60 ms, smooth
// to the eye and still quick enough to follow a string being turned.
constexpr double easingSeconds = 0.06;

// A reading that drops out for a moment (the pick's next attack) keeps the note on screen; a
// string that stops sounding clears it soon after.
constexpr double holdSeconds = 0.3;

// Only differences between these values are used, so it does not matter where the counter starts.
double nowSeconds()     { return juce::Time::getMillisecondCounterHiRes() * 0.001; }

juce::String centsText (double cents)
{
    // Rounding comes before the sign is chosen, so the two agree: -0.04 rounds to a negative zero,
    // which takes the plus and is swapped for a plain 0.0, giving "+0.0 cents".
    const auto tenths = std::round (cents * 10.0) / 10.0;
    return (tenths >= 0.0 ? "+" : "") + juce::String (tenths == 0.0 ? 0.0 : tenths, 1) + " cents";
}
}

TunerDisplay::TunerDisplay (Tuner& tunerToShow) : tuner (tunerToShow)
{
    // The face has rounded corners, so the parent has to be painted behind them.
    setOpaque (false);
}

TunerDisplay::~TunerDisplay()
{
    // A display that was hidden first has already closed the tuner; the flag keeps it to one close
    // for each open.
    if (listening)
        tuner.close();
}

juce::String TunerDisplay::getNoteText() const
{
    if (! hasNote)
        return {};

    const MusicalNote note { midiNote, 0.0 };
    return juce::String (note.getName()) + juce::String (note.getOctave());
}

//==============================================================================
void TunerDisplay::visibilityChanged()       { updateListening(); }
void TunerDisplay::parentHierarchyChanged()  { updateListening(); }

void TunerDisplay::updateListening()
{
    // isVisible() tells of this component's own flag, not of its parents', so an owner that hides
    // itself must hide the display too, as TunerPanel does.
    const auto shouldListen = isVisible() && getParentComponent() != nullptr;

    // The hierarchy callback also comes when a component further up is moved, with nothing changed
    // here; returning early keeps open and close in pairs.
    if (shouldListen == listening)
        return;

    listening = shouldListen;

    if (listening)
    {
        tuner.open();
        // The first tick measures from now, not from the last tick before the display was hidden.
        lastTickSeconds = nowSeconds();
        startTimerHz (framesPerSecond);
    }
    else
    {
        stopTimer();
        tuner.close();
        // The next opening starts without an old note. needleCents may stay as it is, because the
        // first reading after this places the needle afresh.
        hasNote = false;
        needleOpacity = 0.0f;
        repaint();
    }
}

void TunerDisplay::timerCallback()
{
    const auto now = nowSeconds();
    // After a stall the step counts as 0.2 s at most, which moves the needle about 96% of the way;
    // the lower limit keeps the step from turning negative.
    const auto elapsed = juce::jlimit (0.0, 0.2, now - lastTickSeconds);
    lastTickSeconds = now;

    if (const auto frequency = tuner.getFrequency(); frequency > 0.0)
    {
        const auto note = MusicalNote::nearestTo (frequency, tuner.getReferenceHz());

        // A new note's needle starts where that note's reading is, not where the last one's was.
        if (! hasNote || note.midiNote != midiNote)
            needleCents = note.cents;

        hasNote = true;
        midiNote = note.midiNote;
        targetCents = note.cents;
        lastHeardSeconds = now;
    }
    else if (hasNote && now - lastHeardSeconds > holdSeconds)
    {
        // Only the flag is cleared. The needle keeps its last target and fades out there, since
        // its opacity now heads for zero.
        hasNote = false;
    }

    // The share of the remaining distance covered in this tick, worked out from real time so that
    // late ticks do not slow the needle: 1/60 s gives about 24%, 60 ms about 63%.
    const auto follow = 1.0 - std::exp (-elapsed / easingSeconds);
    const auto shownBefore = std::tuple (hasNote, midiNote, std::round (needleCents * 100.0), std::round (needleOpacity * 100.0f));
    needleCents += (targetCents - needleCents) * follow;
    needleOpacity += ((hasNote ? 1.0f : 0.0f) - needleOpacity) * (float) follow;

    // A still needle on a held note costs no painting.
    if (shownBefore != std::tuple (hasNote, midiNote, std::round (needleCents * 100.0), std::round (needleOpacity * 100.0f)))
        repaint();
}

//==============================================================================
void TunerDisplay::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const auto scale = area.getWidth() / 340.0f;   // its width in the window at the opening size

    g.setColour (Palette::tunerFace);
    g.fillRoundedRectangle (area, 10.0f * scale);

    // Each cut is a share of what the one before it left. At 340 by 300 the inside is 276 high:
    // the strip takes about 94, the cents row 22% of the remaining 182, about 40, and the note
    // gets the other 142.
    auto inside = area.reduced (12.0f * scale);
    const auto strip = inside.removeFromBottom (inside.getHeight() * 0.34f);
    const auto centsRow = inside.removeFromBottom (inside.getHeight() * 0.22f);
    const auto noteArea = inside;

    // Judged by the latest reading, while the strip judges its needle by the eased position, so
    // the name can turn green a moment before the needle does.
    const auto inTune = hasNote && std::abs (targetCents) <= inTuneCents;
    const auto noteColour = inTune ? Palette::tunerInTune : Palette::cabinetText;

    if (hasNote)
    {
        const MusicalNote note { midiNote, targetCents };
        const juce::String name (note.getName());
        const juce::String octave (note.getOctave());

        const juce::Font nameFont (noteArea.getHeight() * 0.95f, juce::Font::bold);
        const juce::Font octaveFont (noteArea.getHeight() * 0.38f, juce::Font::bold);
        const auto nameWidth = nameFont.getStringWidthFloat (name);
        const auto octaveWidth = octaveFont.getStringWidthFloat (octave);
        // Name and octave are centred as one pair: widths of 80 and 20 start 50 left of the
        // centre.
        const auto left = noteArea.getCentreX() - 0.5f * (nameWidth + octaveWidth);

        g.setColour (noteColour);
        g.setFont (nameFont);
        g.drawText (name, juce::Rectangle<float> (left, noteArea.getY(), nameWidth, noteArea.getHeight()),
                    juce::Justification::centred, false);
        g.setFont (octaveFont);
        g.drawText (octave, juce::Rectangle<float> (left + nameWidth, noteArea.getY(), octaveWidth, noteArea.getHeight() * 0.9f),
                    juce::Justification::bottomLeft, false);

        g.setColour (Palette::cabinetText);
        g.setFont (juce::Font (centsRow.getHeight() * 0.8f));
        // The eased value, so the number and the needle move together.
        g.drawText (centsText (needleCents), centsRow, juce::Justification::centred, false);
    }
    else
    {
        g.setColour (Palette::cabinetText.withAlpha (0.45f));
        g.setFont (juce::Font (noteArea.getHeight() * 0.95f, juce::Font::bold));
        g.drawText (juce::String::fromUTF8 ("\u2013"), noteArea, juce::Justification::centred, false);
        g.setFont (juce::Font (centsRow.getHeight() * 0.8f));
        g.drawText ("play one string", centsRow, juce::Justification::centred, false);
    }

    paintStrip (g, strip, scale);
}

// Ticks every 10 cents, the middle one longest; the needle eases along it.
void TunerDisplay::paintStrip (juce::Graphics& g, juce::Rectangle<float> area, float scale) const
{
    // This shortens area as well, so further down it means the strip without its labels, which the
    // needle fills from top to bottom.
    const auto labels = area.removeFromBottom (area.getHeight() * 0.3f);
    const auto scaleArea = area.reduced (8.0f * scale, 4.0f * scale);
    // Maps -50 to the left edge, 0 to the middle and +25 to three quarters of the width.
    const auto xOf = [&] (double cents) { return scaleArea.getX() + (float) ((cents + 50.0) / 100.0) * scaleArea.getWidth(); };

    g.setColour (Palette::cabinetText.withAlpha (0.6f));

    for (int cents = -50; cents <= 50; cents += 10)
    {
        const auto length = scaleArea.getHeight() * (cents == 0 ? 1.0f : 0.45f);
        g.fillRect (juce::Rectangle<float> (xOf (cents) - 1.0f * scale, scaleArea.getCentreY() - 0.5f * length, 2.0f * scale, length));
    }

    g.setFont (juce::Font (labels.getHeight() * 0.8f));

    for (const auto& [cents, text] : { std::pair { -50, "-50" }, { 0, "0" }, { 50, "+50" } })
        g.drawText (text, juce::Rectangle<float> (xOf (cents) - 30.0f * scale, labels.getY(), 60.0f * scale, labels.getHeight()),
                    juce::Justification::centred, false);

    // The opacity only approaches zero while fading, so anything this faint counts as gone. The
    // needle comes last and lies over the ticks.
    if (needleOpacity <= 0.01f)
        return;

    const auto inTune = std::abs (needleCents) <= inTuneCents;
    const auto x = xOf (juce::jlimit (-50.0, 50.0, needleCents));
    g.setColour ((inTune ? Palette::tunerInTune : Palette::amber).withMultipliedAlpha (needleOpacity));
    g.fillRoundedRectangle (juce::Rectangle<float> (x - 3.0f * scale, area.getY(), 6.0f * scale, area.getHeight()), 3.0f * scale);
}
