#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <limits>

/** A noise gate for the guitar's own input, before the amp lifts its hum and hiss: one decision
    for all channels together (the loudest channel's level), open and close levels 4 dB apart,
    so a note that hovers around the threshold does not chatter.

    It listens in pieces of 16 samples: each piece's mean square feeds a 1 ms level detector, and
    the gain for the next piece follows from it. So it needs no look-ahead and adds no latency, and
    it comes out the same whatever blocks the host delivers. Once the level is above the open
    level the gain rises in a straight line to exactly 1 over 0.3 ms (one piece at 48 kHz), so a
    note is let through whole less than a millisecond after it starts; when the level
    has stayed below the close level for 40 ms (longer than a period of the lowest string) the
    gain falls with a 100 ms time constant, so a note's last ring dies away rather than stops, and
    below -120 dB it is exactly 0. Open and settled, the signal passes untouched, bit for bit.

    Allocates nothing: every call is real-time safe. */
class NoiseGate final
{
public:
    /** Times follow the rate; leaves the gate closed, as after a long silence. */
    void prepare (double sampleRate) noexcept;

    /** Closed, with nothing remembered: exactly the state a long silence leaves. */
    void reset() noexcept;

    /** Closed, its gain and level exactly 0: what a reset leaves, and what silence comes to once
        the gain has fallen below -120 dB (about 1.4 s after the gate closed). At rest, silence
        changes nothing, not even where the gate's pieces begin: the next piece begins with the
        next sound, so a gate that heard a silence at rest and one that did not agree. */
    bool isAtRest() const noexcept;

    /** Gates every channel in place. closeLevelDb is the input level (RMS, dBFS) below which
        the gate closes; it opens 4 dB above it. */
    void process (juce::AudioBuffer<float>& buffer, float closeLevelDb) noexcept;

    static constexpr float hysteresisDb = 4.0f;
    static constexpr int pieceLength = 16;

private:
    void setCloseLevel (float closeLevelDb) noexcept;
    void listen (const juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept;
    void applyGain (juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept;
    void decideNextPiece() noexcept;
    static int countSilentSamples (const juce::AudioBuffer<float>& buffer, int start) noexcept;

    // Set by prepare.
    float detectorCoefficient = 1.0f, attackStep = 1.0f, releaseFactor = 0.0f;
    int holdPieces = 1;

    // The thresholds as mean squares, for the close level they were made from.
    float thresholdsForDb = std::numeric_limits<float>::quiet_NaN(), closeMeanSquare = 0.0f, openMeanSquare = 0.0f;

    float level = 0.0f;               // the detector's mean square
    // The piece being heard: each sample's square, summed once the piece is whole, always in
    // the same order, so the host's block sizes cannot change a rounding.
    std::array<float, pieceLength> pieceSquares {};
    int pieceFill = 0;
    bool open = false;
    int holdLeft = 0;                 // pieces below the close level before the gate closes
    float pieceStartGain = 0.0f, pieceEndGain = 0.0f;   // the gain ramps between them over a piece
};
