/*
 * Turns the input's level into a gain that is decided piece by piece. process cuts each buffer at
 * piece boundaries; for every stretch the squares are stored first and the gain applied after, and
 * a whole piece then updates the detector, the open and hold state and the next ramp. A piece's
 * gain therefore depends only on the pieces before it. An unfinished piece carries over to the
 * next call, and prepare must come first so that the times match the sample rate.
 */
#include "NoiseGate.h"

#include <cmath>

namespace
{
constexpr double detectorSeconds = 0.001;
constexpr double attackSeconds = 0.0003;
constexpr double holdSeconds = 0.04;
constexpr double releaseSeconds = 0.1;
constexpr float shutGain = 1.0e-6f;          // -120 dB: from here on the gate is shut, exactly 0
constexpr float smallestLevel = 1.0e-30f;    // a detector this quiet has heard nothing

float meanSquareOfDb (float db) noexcept
{
    // Divides by 10, not 20, because a mean square is a power: -60 dB gives 1e-6.
    return std::pow (10.0f, db / 10.0f);
}
}

void NoiseGate::prepare (double sampleRate) noexcept
{
    const auto piecesPerSecond = sampleRate / pieceLength;
    // At 48 kHz there are 3000 pieces a second, so each piece moves the level 1 - exp(-1/3), about
    // 28 %, of the way to its mean square.
    detectorCoefficient = (float) (1.0 - std::exp (-1.0 / (detectorSeconds * piecesPerSecond)));
    // At 48 kHz the quotient is 1.11, capped to 1; at 96 kHz it is 0.56, so opening takes two
    // pieces.
    attackStep = (float) juce::jmin (1.0, 1.0 / (attackSeconds * piecesPerSecond));
    holdPieces = juce::jmax (1, (int) std::ceil (holdSeconds * piecesPerSecond));
    releaseFactor = (float) std::exp (-1.0 / (releaseSeconds * piecesPerSecond));
    reset();
}

void NoiseGate::reset() noexcept
{
    level = 0.0f;
    pieceFill = 0;
    open = false;
    holdLeft = 0;
    pieceStartGain = pieceEndGain = 0.0f;
}

bool NoiseGate::isAtRest() const noexcept
{
    // A partly filled piece rules out rest, since skipping samples then would shift where the next
    // piece begins.
    return pieceFill == 0 && ! open && level == 0.0f && pieceStartGain == 0.0f && pieceEndGain == 0.0f;
}

void NoiseGate::setCloseLevel (float closeLevelDb) noexcept
{
    // The initial NaN equals nothing, so the first call computes the thresholds; later calls pay
    // for the powers only when the level changes.
    if (closeLevelDb == thresholdsForDb)
        return;

    thresholdsForDb = closeLevelDb;
    closeMeanSquare = meanSquareOfDb (closeLevelDb);
    openMeanSquare = meanSquareOfDb (closeLevelDb + hysteresisDb);
}

void NoiseGate::process (juce::AudioBuffer<float>& buffer, float closeLevelDb) noexcept
{
    setCloseLevel (closeLevelDb);

    const auto numSamples = buffer.getNumSamples();

    for (int start = 0; start < numSamples;)
    {
        // Silent samples at rest would be cleared and leave the gate as it is, so they pass by.
        if (isAtRest())
        {
            start += countSilentSamples (buffer, start);

            if (start == numSamples)
                break;
        }

        const auto length = juce::jmin (numSamples - start, pieceLength - pieceFill);

        // Has to run before applyGain, which overwrites the same samples; both use pieceFill as
        // their offset, so it advances only afterwards.
        listen (buffer, start, length);
        applyGain (buffer, start, length);

        pieceFill += length;
        start += length;

        if (pieceFill == pieceLength)
            decideNextPiece();
    }
}

int NoiseGate::countSilentSamples (const juce::AudioBuffer<float>& buffer, int start) noexcept
{
    auto silentEnd = buffer.getNumSamples();   // the first sound on any channel

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);
        auto end = start;

        // No channel is scanned past the earliest sound found so far.
        while (end < silentEnd && samples[end] == 0.0f)
            ++end;

        silentEnd = end;
    }

    return silentEnd - start;
}

// The loudest channel's square at every sample, so a stereo pair opens and closes as one.
void NoiseGate::listen (const juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    auto* squares = pieceSquares.data() + pieceFill;

    if (numChannels == 1)
    {
        const auto* samples = buffer.getReadPointer (0, start);

        for (int i = 0; i < numSamples; ++i)
            squares[i] = samples[i] * samples[i];
    }
    else if (numChannels >= 2)
    {
        const auto* left = buffer.getReadPointer (0, start);
        const auto* right = buffer.getReadPointer (1, start);

        for (int i = 0; i < numSamples; ++i)
            squares[i] = juce::jmax (left[i] * left[i], right[i] * right[i]);
    }
}

void NoiseGate::applyGain (juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept
{
    if (pieceStartGain == pieceEndGain)
    {
        if (pieceEndGain == 0.0f)
            buffer.clear (start, numSamples);
        else if (pieceEndGain != 1.0f)
            buffer.applyGain (start, numSamples, pieceEndGain);

        return;   // open and settled: untouched
    }

    // Each sample's gain from its place in the piece alone, however the piece was split.
    const auto step = (pieceEndGain - pieceStartGain) / (float) pieceLength;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel, start);

        // Counting from 1 makes the sixteenth sample land on the end gain: a ramp from 0 to 1 runs
        // from 1/16 to 1.
        for (int i = 0; i < numSamples; ++i)
            samples[i] *= pieceStartGain + step * (float) (pieceFill + 1 + i);
    }
}

void NoiseGate::decideNextPiece() noexcept
{
    auto energy = 0.0f;

    for (auto square : pieceSquares)
        energy += square;

    level += detectorCoefficient * (energy / (float) pieceLength - level);

    // Decay alone would only creep towards zero, while isAtRest needs exactly 0.
    if (level < smallestLevel)
        level = 0.0f;

    pieceFill = 0;

    if (level > openMeanSquare)
    {
        open = true;
        holdLeft = holdPieces;
    }
    else if (open)
    {
        // Between the two levels it stays open; below the close level it holds, then closes.
        if (level >= closeMeanSquare)
            holdLeft = holdPieces;
        else if (--holdLeft <= 0)
            open = false;
    }

    // The new ramp starts where the last one ended, so the gain never jumps between pieces.
    pieceStartGain = pieceEndGain;

    // The cap makes the gain exactly 1, which applyGain needs to leave the signal untouched.
    if (open)
        pieceEndGain = juce::jmin (1.0f, pieceStartGain + attackStep);
    else if (pieceEndGain *= releaseFactor; pieceEndGain < shutGain)
        pieceEndGain = 0.0f;
}
