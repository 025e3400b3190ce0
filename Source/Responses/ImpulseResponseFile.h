#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <optional>

/** An impulse response read from a file: at most two channels, at the file's own rate. */
struct ImpulseResponse
{
    std::unique_ptr<juce::AudioBuffer<float>> buffer;
    double sampleRate = 0.0;
};

/** What a usable cabinet response is. A real one lasts well under a second at 44.1 to 192 kHz;
    the limits leave generous room around that, and keep a damaged header from making the reader
    spin, or the convolution resample a response into gigabytes. */
struct ImpulseResponseLimits
{
    static constexpr unsigned int maximumChannels = 8;    // only the first two are used
    static constexpr double minimumSampleRate = 8000.0;
    static constexpr double maximumSampleRate = 384000.0;
    static constexpr double maximumSeconds = 4.0;
    static constexpr juce::int64 maximumFileBytes = 64 << 20;

    /** The host rates a response is made to play at: the convolution resamples it to the
        processing rate, and far outside these a response shrinks to nothing or grows past any
        length it may have. */
    static constexpr double minimumProcessingRate = minimumSampleRate;
    static constexpr double maximumProcessingRate = 2 * maximumSampleRate;

    /** Below this peak, of full scale, a response has no sound: a cabinet would play silence. */
    static constexpr float minimumPeak = 1.0e-6f;

    /** The longest response the convolution is given, in samples at the processing rate. */
    static constexpr double maximumProcessingSamples = maximumSeconds * maximumSampleRate;
};

/** Why a file cannot give a cabinet its response. */
enum class ResponseRefusal
{
    none,

    // The file as a file.
    folder,
    missing,
    notAnOrdinaryFile,
    tooManyBytes,
    notPermitted,
    unreadable,

    // Its container and header.
    unknownFormat,
    notItsFormat,
    damagedHeader,
    channelCount,
    sampleRate,
    sampleFormat,
    endsBeforeItsSound,
    noSound,
    tooLong,

    // What only reading the whole sound shows.
    damagedSound,
    silent,

    // Where it is to play.
    processingRateOutOfRange,
    tooLongAtProcessingRate
};

/** How far the check reads a file. */
enum class ResponseCheckDepth
{
    /** The file as a file and what its header states, from its first and last bytes: quick
        enough for every moment a file is dragged over the window. What only the sound itself
        shows (a FLAC file cut short, a sample that is not a number, silence) goes unseen. */
    header,

    /** Everything, the whole sound decoded: what a response must pass before it plays. */
    wholeSound
};

/** The one check of a response file, which the loader, the cabinet menu's marks and a file the
    player drops all go through. */
struct ResponseFileCheck
{
    ResponseRefusal refusal = ResponseRefusal::none;

    /** What the window says about a refused file ("Not used: 6.2 s long; a response may last
        4 s"); empty for a usable one. */
    juce::String reason;

    /** The sound, for a usable file read whole. */
    std::optional<ImpulseResponse> response;

    bool isUsable() const noexcept   { return refusal == ResponseRefusal::none; }
};

/** Reads the file whole, with the reader its extension names (any of JUCE's basic formats), and
    says whether the loader plays it and, if not, why, naming the format it was read as.
    Refused: anything but a regular file (a folder, a FIFO, a device), a file past the size limit
    or that cannot be read, a file of no format we read or not of the one its name says, an
    empty file, a header that lies about its contents or breaks the limits above, a file that
    ends before the sound its header states (a FLAC stream that decodes to fewer frames, an Ogg
    stream without its last page), a sample that is not a finite number, a sound without any
    (its peak below minimumPeak), a buffer that cannot be allocated; and, when a processing rate
    is given, a rate outside the processing range or a response longer at that rate than the
    convolution is given. Never waits on a FIFO, never reads past the size limit, never throws.
    At ResponseCheckDepth::header only what the header shows is refused, and nothing is decoded. */
ResponseFileCheck checkResponseFile (const juce::File& file, double processingRate = 0.0,
                                     ResponseCheckDepth depth = ResponseCheckDepth::wholeSound);

/** The same check of a file that is to play under a cabinet's ".wav" name whatever its own name
    says, such as one the player drops on the window: it is read as a WAV file. */
ResponseFileCheck checkResponseFileAsWav (const juce::File& file, ResponseCheckDepth depth = ResponseCheckDepth::wholeSound);

/** Whether a response can play at this host rate (minimumProcessingRate to maximumProcessingRate). */
bool isProcessingRateInRange (double processingRate) noexcept;

/** That range in a player's words: "8 to 768 kHz". */
juce::String describeProcessingRange();

/** A rate in a player's words: "44.1 kHz", "1 Hz". */
juce::String describeRate (double rate);

/** The file's response when checkResponseFile finds it usable at any processing rate up to the
    highest a response may have. */
std::optional<ImpulseResponse> readImpulseResponseFile (const juce::File& file);

/** Whether the response, resampled to the processing rate, stays within the longest response
    the convolution is given. A response that does not is treated like an unreadable file. */
bool fitsAtProcessingRate (const ImpulseResponse& response, double processingRate) noexcept;
