#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** How the sound in a response file is stored, as its header or a format reader tells it. */
struct SoundLayout
{
    enum class Samples
    {
        integer,         // whole numbers of bitsPerSample bits
        floatingPoint,   // IEEE floats of bitsPerSample bits
        other,           // anything a WAV or AIFF file may name that JUCE does not copy
        decoded          // a compressed format that decodes into whole samples itself
    };

    Samples samples = Samples::other;
    int bitsPerSample = 0;
    int numChannels = 0;
    double sampleRate = 0.0;
    juce::int64 numFrames = 0;
    bool endsBeforeItsSound = false;   // the file is shorter than its sound is said to be
};

/** What the one walk over a RIFF, RF64 or AIFF header found, chunk by chunk, with every length
    held against the file's size. */
struct ResponseHeader
{
    enum class Container { none, wave, aiff };

    Container container = Container::none;

    /** Whether JUCE's readers may be given the file: every chunk they visit lies inside it and no
        "fmt " chunk names more channels than a response may have. */
    bool isSafeToParse = true;

    /** A WAV file's layout, from its last "fmt " and "data" chunks, as JUCE's reader takes them
        (for a channel count that made the walk stop, from that "fmt " chunk); nothing when it
        lacks either chunk. */
    std::optional<SoundLayout> wave;
};

/** Walks the header of a whole file held in memory. Reads nothing past its end. */
ResponseHeader readResponseHeader (const juce::MemoryBlock& bytes);
