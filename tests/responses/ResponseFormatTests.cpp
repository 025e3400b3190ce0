// Responses in every format a player may offer, written with JUCE's own writers and then
// damaged the way files get damaged: cut short, emptied of sound, or named for another format.
// Each case is checked twice: whole, as the loader checks it, and by its header alone, as the
// window checks a file dragged over it.

#include "ImpulseResponseFixtures.h"
#include "Responses/ImpulseResponseFile.h"

#include <cstring>
#include <functional>
#include <limits>

namespace
{
using Refusal = ResponseRefusal;

// Mono, with every sample at the same value, so the response's peak is that value.
juce::AudioBuffer<float> constantResponse (int numSamples, float value)
{
    juce::AudioBuffer<float> samples (1, numSamples);
    juce::FloatVectorOperations::fill (samples.getWritePointer (0), value, numSamples);
    return samples;
}

// The rvalue reference lets callers pass a temporary format. Returning the path lets the makers
// below be nested in the cutting functions.
juce::File written (const juce::File& file, juce::AudioFormat&& format, const juce::AudioBuffer<float>& samples, int bits)
{
    writeInFormat (format, file, samples, 48000.0, bits);
    return file;
}

juce::File flac (const juce::File& folder)   { return written (folder.getChildFile ("r.flac"), juce::FlacAudioFormat(), makeTestResponse (2, 4800), 24); }
juce::File ogg (const juce::File& folder)    { return written (folder.getChildFile ("r.ogg"), juce::OggVorbisAudioFormat(), makeTestResponse (2, 48000), 16); }
// Two channels of 24 bits make a frame of 6 bytes, which AiffShortOfOneFrame relies on when it
// cuts 6 bytes off the end.
juce::File aiff (const juce::File& folder)   { return written (folder.getChildFile ("r.aiff"), juce::AiffAudioFormat(), makeTestResponse (2, 4800), 24); }
juce::File wav (const juce::File& folder)    { return written (folder.getChildFile ("r.wav"), juce::WavAudioFormat(), makeTestResponse (2, 4800), 24); }

// newSize gets the present size and must return no more than that, since a larger block would gain
// uninitialised bytes. The file is rewritten only after newSize returns, so newSize may still read
// it uncut. The checks are EXPECT because ASSERT cannot be used in a function that returns a
// value.
juce::File cutTo (const juce::File& file, std::function<size_t (size_t)> newSize)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (file.loadFileAsData (bytes));
    bytes.setSize (newSize (bytes.getSize()));
    EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    return file;
}

juce::File cutInHalf (const juce::File& file)   { return cutTo (file, [] (size_t size) { return size / 2; }); }

// An Ogg file whose last page is gone, cut exactly where that page begins: every page left is whole.
juce::File withoutItsLastOggPage (const juce::File& file)
{
    return cutTo (file, [&file] (size_t size)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const auto* data = static_cast<const char*> (bytes.getData());

        // Walks back from the end, so the first OggS found opens the last page. In a file of 1000
        // bytes the first offset compared is 996; 999 to 997 have fewer than four bytes left and
        // are skipped.
        while (size-- > 0)
            if (size + 4 <= bytes.getSize() && std::memcmp (data + size, "OggS", 4) == 0)
                return size;

        // With no page found the file keeps its full length. The size variable cannot be returned
        // here, as its last decrement wrapped it round from 0.
        return bytes.getSize();
    });
}

// The text is the same for each name, so the expected refusals differ by the extension alone.
juce::File textNamed (const juce::File& folder, const char* name)
{
    const auto file = folder.getChildFile (name);
    EXPECT_TRUE (file.replaceWithText ("Cabinet notes: a 4x12 with V30s, mic at the cap edge.\n"));
    return file;
}

// An AIFF file with a marker chunk after its sound that claims far more bytes than the file has.
juce::File aiffWithMarkersPastTheEnd (const juce::File& folder)
{
    const auto file = aiff (folder);
    juce::MemoryOutputStream out;
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    out << bytes;
    out.write ("MARK", 4);
    // Claims 2147483632 bytes, while only the two bytes of the marker count follow.
    out.writeIntBigEndian (0x7ffffff0);
    out.writeShortBigEndian (0);
    auto result = out.getMemoryBlock();
    // The FORM size at offset 4 is big-endian and counts what follows the file's first 8 bytes. It
    // is brought up to date for the 10 added bytes, so that the marker chunk's size is the one
    // that lies.
    const auto formSize = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) result.getSize() - 8);
    result.copyFrom (&formSize, 4, 4);
    EXPECT_TRUE (file.replaceWithData (result.getData(), result.getSize()));
    return file;
}

juce::File nineChannels (const juce::File& folder)
{
    return written (folder.getChildFile ("r.wav"), juce::WavAudioFormat(), makeTestResponse (9, 480), 16);
}

// 32-bit WAV files are written as floats, which lets the NaN survive; an integer format has no
// such value. It sits at sample 700 of 1500, so only decoding can find it.
juce::File withNotANumber (const juce::File& folder)
{
    auto samples = makeTestResponse (1, 1500);
    samples.setSample (0, 700, std::numeric_limits<float>::quiet_NaN());
    return written (folder.getChildFile ("r.wav"), juce::WavAudioFormat(), samples, 32);
}

// One file and the verdict expected on it. A usable file has Refusal::none and an empty reason;
// for it seenInTheHeader makes no difference, since both looks then expect none.
struct FormatCase
{
    const char* name;
    std::function<juce::File (const juce::File& folder)> make;
    Refusal refusal;
    const char* reason;
    bool seenInTheHeader;   // refused by a look at the header alone, too
};

void PrintTo (const FormatCase& testCase, std::ostream* out) { *out << testCase.name; }

// What the header alone reveals differs by format. An uncompressed file's length follows from it:
// the AIFF needs 4800 frames of 6 bytes, 28800 in all, so a cut shows at once. FLAC states its
// sample count but not its compressed length, so a cut shows only in decoding; 60 bytes keep the
// 42 of its marker and STREAMINFO block and lose the sound. The constants 5.0e-7 and 2.0e-6 lie on
// either side of the least peak accepted.
const FormatCase formatCases[] {
    { "WholeFlac", flac, Refusal::none, "", true },
    { "WholeOggVorbis", ogg, Refusal::none, "", true },
    { "WholeAiff", aiff, Refusal::none, "", true },

    // JUCE's FLAC reader fills what it cannot decode with zeros and reports success.
    { "FlacCutInHalf", [] (const juce::File& f) { return cutInHalf (flac (f)); },
      Refusal::endsBeforeItsSound, "Not used: the file ends before its sound does", false },
    { "FlacCutToItsHeader", [] (const juce::File& f) { return cutTo (flac (f), [] (size_t) { return (size_t) 60; }); },
      Refusal::endsBeforeItsSound, "Not used: the file ends before its sound does", false },
    { "OggVorbisCutInHalf", [] (const juce::File& f) { return cutInHalf (ogg (f)); },
      Refusal::endsBeforeItsSound, "Not used: the file ends before its sound does", true },
    { "OggVorbisWithoutItsLastPage", [] (const juce::File& f) { return withoutItsLastOggPage (ogg (f)); },
      Refusal::endsBeforeItsSound, "Not used: the file ends before its sound does", true },
    { "AiffCutInHalf", [] (const juce::File& f) { return cutInHalf (aiff (f)); },
      Refusal::endsBeforeItsSound, "Not used: the file ends before its sound does", true },
    { "AiffShortOfOneFrame", [] (const juce::File& f) { return cutTo (aiff (f), [] (size_t size) { return size - 6; }); },
      Refusal::endsBeforeItsSound, "Not used: the file ends before its sound does", true },

    // No sound: the convolution would normalise nothing, or a few bits of noise, into a cabinet.
    { "WavOfZeros", [] (const juce::File& f) { return written (f.getChildFile ("r.wav"), juce::WavAudioFormat(), constantResponse (4800, 0.0f), 24); },
      Refusal::silent, "Not used: the file holds only silence", false },
    { "FlacOfZeros", [] (const juce::File& f) { return written (f.getChildFile ("r.flac"), juce::FlacAudioFormat(), constantResponse (4800, 0.0f), 16); },
      Refusal::silent, "Not used: the file holds only silence", false },
    { "WavBelowTheLeastPeak", [] (const juce::File& f) { return written (f.getChildFile ("r.wav"), juce::WavAudioFormat(), constantResponse (4800, 5.0e-7f), 32); },
      Refusal::silent, "Not used: the file holds only silence", false },
    { "WavJustAboveTheLeastPeak", [] (const juce::File& f) { return written (f.getChildFile ("r.wav"), juce::WavAudioFormat(), constantResponse (4800, 2.0e-6f), 32); },
      Refusal::none, "", true },

    // Refused in the words of the format that was tried; WAV files keep theirs.
    { "TextNamedFlac", [] (const juce::File& f) { return textNamed (f, "notes.flac"); }, Refusal::notItsFormat, "Not used: not a FLAC file", true },
    { "TextNamedOgg", [] (const juce::File& f) { return textNamed (f, "notes.ogg"); }, Refusal::notItsFormat, "Not used: not an Ogg Vorbis file", true },
    { "TextNamedAiff", [] (const juce::File& f) { return textNamed (f, "notes.aiff"); }, Refusal::notItsFormat, "Not used: not an AIFF file", true },
    { "TextNamedWav", [] (const juce::File& f) { return textNamed (f, "notes.wav"); }, Refusal::notItsFormat, "Not used: not a WAV file", true },
    { "TextOfNoAudioFormat", [] (const juce::File& f) { return textNamed (f, "notes.txt"); },
      Refusal::unknownFormat, "Not used: not an audio file we can read", true },
    { "DamagedAiff", aiffWithMarkersPastTheEnd, Refusal::damagedHeader, "Not used: the AIFF file is damaged", true },
    { "WavCutInHalf", [] (const juce::File& f) { return cutInHalf (wav (f)); },
      Refusal::endsBeforeItsSound, "Not used: the file ends before its sound does", true },
    { "NotANumberInAWav", withNotANumber, Refusal::damagedSound, "Not used: the sound in this WAV file is damaged", false },
    { "NineChannels", nineChannels, Refusal::channelCount, "Not used: 9 channels; a response may have 1 to 8 channels", true },
};

class ResponseFormat : public ScratchImpulseResponseFolder,
                       public ::testing::WithParamInterface<FormatCase> {};

TEST_P (ResponseFormat, IsRefusedWithItsReasonWholeAndByItsHeaderWhereTheHeaderShowsIt)
{
    const auto file = GetParam().make (folder);
    const auto usable = GetParam().refusal == Refusal::none;

    const auto whole = checkResponseFile (file);
    EXPECT_EQ (whole.refusal, GetParam().refusal) << whole.reason;
    EXPECT_EQ (whole.reason, juce::String (GetParam().reason));
    // A refused file must not hand over a buffer, and a usable one must.
    EXPECT_EQ (whole.response.has_value(), usable);

    if (whole.response.has_value())
    {
        // getMagnitude looks at all channels, so it is the loudest one that has to reach the least
        // peak.
        EXPECT_GE (whole.response->buffer->getMagnitude (0, whole.response->buffer->getNumSamples()), ImpulseResponseLimits::minimumPeak);
    }

    // A rate of 0.0 must not count as out of range, unlike the 1 Hz tested below; the verdict here
    // is about the file alone.
    const auto header = checkResponseFile (file, 0.0, ResponseCheckDepth::header);
    // FlacCutInHalf, for example, gives endsBeforeItsSound above but none here: a file that passes
    // this look can still be refused once it is decoded.
    EXPECT_EQ (header.refusal, GetParam().seenInTheHeader ? GetParam().refusal : Refusal::none) << header.reason;
    EXPECT_FALSE (header.response.has_value()) << "a look at the header decodes nothing";
}

INSTANTIATE_TEST_SUITE_P (Files, ResponseFormat, ::testing::ValuesIn (formatCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// A host rate far outside the range would shrink the response to nothing when it is resampled.
struct ProcessingRateCase
{
    // In hertz, the rate of the host and not of the file, which is 48000 in each case.
    double rate;
    Refusal refusal;
    const char* reason;
};

// The suite has no name generator, so its tests are numbered 0 to 4 and this text tells which rate
// failed.
void PrintTo (const ProcessingRateCase& testCase, std::ostream* out) { *out << testCase.rate << " Hz"; }

class ResponseAtHostRate : public ScratchImpulseResponseFolder,
                           public ::testing::WithParamInterface<ProcessingRateCase> {};

TEST_P (ResponseAtHostRate, IsRefusedOutsideTheRangeWithTheRangeInTheWords)
{
    // Usable in itself, so a refusal can only come from the rate.
    const auto file = wav (folder);

    // The rate can be judged without decoding, so both depths must give the same verdict in the
    // same words.
    for (const auto depth : { ResponseCheckDepth::header, ResponseCheckDepth::wholeSound })
    {
        const auto check = checkResponseFile (file, GetParam().rate, depth);
        EXPECT_EQ (check.refusal, GetParam().refusal);
        EXPECT_EQ (check.reason, juce::String (GetParam().reason));
    }
}

// Both ends belong to the range: 8000 and 768000 pass, 7999 and 768001 do not. The words change
// units too: 1 stays 1 Hz, while 7999 becomes 7.999 kHz.
INSTANTIATE_TEST_SUITE_P (Rates, ResponseAtHostRate, ::testing::Values (
    ProcessingRateCase { 1.0, Refusal::processingRateOutOfRange, "Not used: a response cannot play at 1 Hz, out of range; it plays at 8 to 768 kHz" },
    ProcessingRateCase { 7999.0, Refusal::processingRateOutOfRange, "Not used: a response cannot play at 7.999 kHz, out of range; it plays at 8 to 768 kHz" },
    ProcessingRateCase { 8000.0, Refusal::none, "" },
    ProcessingRateCase { 768000.0, Refusal::none, "" },
    ProcessingRateCase { 768001.0, Refusal::processingRateOutOfRange, "Not used: a response cannot play at 768.001 kHz, out of range; it plays at 8 to 768 kHz" }));
} // namespace
