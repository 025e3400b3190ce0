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

/** The bytes a response file's header is read from: the file's first bytes and its last ones
    (both the whole file once it has been read whole), and the file's real size, which every
    length the header states is held against. */
struct ResponseFileBytes
{
    const juce::MemoryBlock& start;
    const juce::MemoryBlock& end;
    juce::int64 fileSize = 0;
};

/** What the look at a response file's header found: the container its first bytes name and,
    chunk by chunk or page by page, the sound it states, every length held against the file's
    size. */
struct ResponseHeader
{
    enum class Container { none, wave, aiff, flac, ogg };

    Container container = Container::none;

    /** Whether JUCE's readers may be given the file: every chunk they visit lies inside it and no
        "fmt " chunk names more channels than a response may have. */
    bool isSafeToParse = true;

    /** The sound as the header states it: a WAV file's from its last "fmt " and "data" chunks as
        JUCE's reader takes them (for a channel count that made the walk stop, from that "fmt "
        chunk), an AIFF file's from "COMM" and "SSND", a FLAC file's from its stream information
        and an Ogg Vorbis file's from its identification header and its last page. Nothing when
        the header leaves it open. */
    std::optional<SoundLayout> sound;

    /** WAV and AIFF: the bytes from where the reader starts on the samples to the end of the file. */
    juce::int64 sampleBytesInFile = 0;
};

/** Reads the header of a response file from its first and last bytes. Reads nothing past either
    block; a chunk that starts beyond the first block is not visited. */
ResponseHeader readResponseHeader (const ResponseFileBytes& bytes);

/** The header of a whole file held in memory. */
ResponseHeader readResponseHeader (const juce::MemoryBlock& wholeFile);
