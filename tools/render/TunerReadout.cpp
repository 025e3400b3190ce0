/*
 * Walks a recording from start to end in steps the length of a tuner reading, feeding each step to
 * one pitch detector and printing the latest result every quarter of a second. The detector keeps
 * its state across lines, so samples must reach it in order and without gaps. Step ends are
 * rounded from absolute positions, so rounding errors do not add up over a long file.
 */
#include "TunerReadout.h"

#include "Dsp/MusicalNote.h"
#include "Dsp/PitchDetector.h"
#include "FileRenderer.h"
#include "Tuner/Tuner.h"

#include <cmath>

namespace
{
constexpr double secondsPerLine = 0.25;
}

juce::String formatTunerLine (double seconds, double frequency, int referenceHz)
{
    auto line = juce::String (seconds, 2) + " s  ";

    if (frequency <= 0.0)
        return line + "-";

    const auto note = MusicalNote::nearestTo (frequency, referenceHz);
    // Rounding comes before the sign is chosen, so -0.04 cents becomes zero and prints as +0.0,
    // not -0.0.
    const auto cents = std::round (note.cents * 10.0) / 10.0;
    return line + note.getName() + juce::String (note.getOctave()) + "  " + (cents >= 0.0 ? "+" : "")
         + juce::String (cents == 0.0 ? 0.0 : cents, 1) + " cents";
}

juce::Result printTunerReadout (const juce::File& input, int referenceHz, std::ostream& out)
{
    std::unique_ptr<juce::AudioFormatReader> reader;

    if (const auto opened = openInputFile (input, reader); opened.failed())
        return opened;

    PitchDetector detector;
    detector.prepare (reader->sampleRate);

    const auto channels = (int) reader->numChannels;
    const auto rate = reader->sampleRate;
    // The small addend keeps a file of exactly 0.75 s at three lines if the division lands just
    // below 3. A tail shorter than a quarter second gets no line.
    const auto lines = (juce::int64) std::floor ((double) reader->lengthInSamples / rate / secondsPerLine + 1.0e-9);
    const auto sampleAt = [rate] (double seconds) { return (juce::int64) std::llround (seconds * rate); };

    // The detector is read at the tuner's own pace in between, since it shows a note once two
    // readings in a row agree on it.
    const auto readingSamples = rate / Tuner::readingsPerSecond;
    juce::AudioBuffer<float> piece (channels, (int) std::ceil (readingSamples) + 1);
    juce::int64 read = 0, nextReading = 1;

    for (juce::int64 line = 1; line <= lines; ++line)
    {
        const auto lineEnd = sampleAt ((double) line * secondsPerLine);
        auto heard = 0.0;

        while (read < lineEnd)
        {
            // A step stops at whichever comes first, the next reading or the line's end, so each
            // line finishes with a reading taken exactly at its time.
            const auto end = juce::jmin (lineEnd, (juce::int64) std::llround ((double) nextReading * readingSamples));
            const auto count = (int) (end - read);

            if (! reader->read (&piece, 0, count, read, true, channels > 1))
                return juce::Result::fail ("cannot read \"" + input.getFullPathName() + "\" to its end");

            if (channels > 1)
            {
                // Only the first two channels are mixed, and halving their sum keeps the level of
                // a mono signal.
                piece.addFrom (0, 0, piece, 1, 0, count);
                piece.applyGain (0, 0, count, 0.5f);
            }

            detector.push (piece.getReadPointer (0), count);
            read = end;
            heard = detector.detect();

            // A step cut short by a line's end leaves the pending reading where it was.
            if (end == (juce::int64) std::llround ((double) nextReading * readingSamples))
                ++nextReading;
        }

        out << formatTunerLine ((double) line * secondsPerLine, heard, referenceHz) << "\n";
    }

    return juce::Result::ok();
}
