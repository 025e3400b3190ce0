#include "Responses/ImpulseResponseFile.h"
#include "ImpulseResponseFixtures.h"
#include "ParameterValues.h"
#include "MessageThreadWork.h"
#include "SampleChecks.h"

#include <cstring>
#include <optional>
#include <vector>

namespace
{
//==============================================================================
// Files built byte by byte, so that a header can claim anything a damaged file might claim.
struct Chunk
{
    const char* id;
    juce::MemoryBlock content;
    std::optional<juce::uint32> claimedLength {};   // when the header lies about it
};

void writeUint32 (juce::MemoryOutputStream& out, juce::uint32 value, bool bigEndian)
{
    bigEndian ? out.writeIntBigEndian ((int) value) : out.writeInt ((int) value);
}

void writeUint16 (juce::MemoryOutputStream& out, juce::uint32 value, bool bigEndian)
{
    bigEndian ? out.writeShortBigEndian ((short) value) : out.writeShort ((short) value);
}

// RIFF and AIFF alike: magic, size, form type, then the chunks. An odd chunk is padded unless
// it is the last one, as many writers do.
juce::MemoryBlock containerFile (const char* magic, const char* formType, bool bigEndian, const std::vector<Chunk>& chunks)
{
    juce::MemoryOutputStream body;
    body.write (formType, 4);

    for (const auto& chunk : chunks)
    {
        body.write (chunk.id, 4);
        writeUint32 (body, chunk.claimedLength.value_or ((juce::uint32) chunk.content.getSize()), bigEndian);
        body << chunk.content;

        if (chunk.content.getSize() % 2 != 0 && &chunk != &chunks.back())
            body.writeByte (0);
    }

    juce::MemoryOutputStream file;
    file.write (magic, 4);
    writeUint32 (file, (juce::uint32) body.getDataSize(), bigEndian);
    file << body.getMemoryBlock();
    return file.getMemoryBlock();
}

struct Format
{
    juce::uint32 channels = 1;
    juce::uint32 sampleRate = 48000;
    juce::uint32 bitsPerSample = 16;
    bool floatingPoint = false;

    juce::uint32 bytesPerFrame() const { return channels * bitsPerSample / 8; }
};

// Every sample at a quarter of full scale, so that a file that is read is not silent.
juce::MemoryBlock sampleData (const Format& format, juce::uint32 numFrames, bool bigEndian)
{
    juce::MemoryOutputStream out;
    const auto bytesPerSample = (int) format.bitsPerSample / 8;

    for (juce::uint32 i = 0; i < numFrames * format.channels; ++i)
    {
        if (format.floatingPoint && bytesPerSample == 4)
            bigEndian ? out.writeFloatBigEndian (0.25f) : out.writeFloat (0.25f);
        else
            for (int byte = 0; byte < bytesPerSample; ++byte)
                out.writeByte ((bigEndian ? byte == 0 : byte == bytesPerSample - 1) ? 0x20 : 0);
    }

    return out.getMemoryBlock();
}

juce::MemoryBlock wavFile (const Format& format, juce::uint32 numFrames, std::vector<Chunk> chunksAfterData = {})
{
    juce::MemoryOutputStream fmt;
    fmt.writeShort (format.floatingPoint ? 3 : 1);
    fmt.writeShort ((short) format.channels);
    fmt.writeInt ((int) format.sampleRate);
    fmt.writeInt ((int) (format.sampleRate * format.bytesPerFrame()));
    fmt.writeShort ((short) format.bytesPerFrame());
    fmt.writeShort ((short) format.bitsPerSample);

    std::vector<Chunk> chunks { { "fmt ", fmt.getMemoryBlock() }, { "data", sampleData (format, numFrames, false) } };
    chunks.insert (chunks.end(), chunksAfterData.begin(), chunksAfterData.end());
    return containerFile ("RIFF", "WAVE", false, chunks);
}

// A WAVE_FORMAT_EXTENSIBLE header whose channel count JUCE's reader turns into a channel layout
// as soon as it is constructed, before our own limits can look at the reader.
juce::MemoryBlock extensibleWavWithChannels (juce::uint32 channels)
{
    juce::MemoryOutputStream fmt;
    writeUint16 (fmt, 0xfffe, false);
    writeUint16 (fmt, channels, false);
    writeUint32 (fmt, 44100, false);
    writeUint32 (fmt, 44100 * 2 * channels, false);
    writeUint16 (fmt, 2 * channels, false);
    writeUint16 (fmt, 16, false);
    writeUint16 (fmt, 22, false);              // size of the extension
    writeUint16 (fmt, 16, false);              // valid bits
    writeUint32 (fmt, 0x00000003, false);      // channel mask
    const juce::uint8 pcmSubFormat[] { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
    fmt.write (pcmSubFormat, sizeof (pcmSubFormat));

    return containerFile ("RIFF", "WAVE", false, { { "fmt ", fmt.getMemoryBlock() },
                                                   { "data", juce::MemoryBlock (2 * channels * 4, true) } });
}

juce::MemoryBlock aiffFile (const Format& format, juce::uint32 numFrames)
{
    // The sample rate is an 80-bit extended float: exponent, then the mantissa with its top bit set.
    const auto exponent = juce::findHighestSetBit (format.sampleRate);

    juce::MemoryOutputStream comm;
    writeUint16 (comm, format.channels, true);
    writeUint32 (comm, numFrames, true);
    writeUint16 (comm, format.bitsPerSample, true);
    writeUint16 (comm, 16383 + (juce::uint32) exponent, true);
    comm.writeInt64BigEndian ((juce::int64) ((juce::uint64) format.sampleRate << (63 - exponent)));

    juce::MemoryOutputStream ssnd;
    writeUint32 (ssnd, 0, true);   // offset
    writeUint32 (ssnd, 0, true);   // block size
    ssnd << sampleData (format, numFrames, true);

    return containerFile ("FORM", "AIFF", true, { { "COMM", comm.getMemoryBlock() }, { "SSND", ssnd.getMemoryBlock() } });
}

// The same file as RF64, whose real data size sits in a "ds64" chunk in front.
juce::MemoryBlock rf64File (juce::int64 claimedDataBytes)
{
    const Format format;
    const juce::uint32 numFrames = 4800;
    auto bytes = wavFile (format, numFrames);

    juce::MemoryOutputStream ds64;
    ds64.write ("ds64", 4);
    ds64.writeInt (28);
    ds64.writeInt64 ((juce::int64) bytes.getSize() + 36 - 8);   // RIFF size
    ds64.writeInt64 (claimedDataBytes);
    ds64.writeInt64 (numFrames);
    ds64.writeInt (0);                                            // no table

    bytes.insert (ds64.getData(), ds64.getDataSize(), 12);
    bytes.copyFrom ("RF64", 0, 4);
    return bytes;
}

juce::MemoryBlock withLastSampleBits (juce::uint32 bits)
{
    auto bytes = wavFile ({ 1, 48000, 32, true }, 4800);
    const auto littleEndianBits = juce::ByteOrder::swapIfBigEndian (bits);
    bytes.copyFrom (&littleEndianBits, bytes.getSize() - 4, 4);   // the data chunk comes last
    return bytes;
}

juce::MemoryBlock listChunk (const char* content, juce::uint32 claimedLength)
{
    return wavFile ({}, 4800, { { "LIST", juce::MemoryBlock (content, std::strlen (content)), claimedLength } });
}

//==============================================================================
struct HeaderCase
{
    const char* name;
    const char* extension;
    juce::MemoryBlock (*make)();
    ResponseRefusal refusal;
};

void PrintTo (const HeaderCase& testCase, std::ostream* out) { *out << testCase.name; }

using Refusal = ResponseRefusal;

juce::MemoryBlock cutInHalf (juce::MemoryBlock bytes)
{
    bytes.setSize (bytes.getSize() / 2);
    return bytes;
}

const HeaderCase headerCases[] {
    // At the edges of what a cabinet response may be.
    { "plainWav",             "wav", [] { return wavFile ({}, 4800); },                               Refusal::none },
    { "eightChannelsAt384k",  "wav", [] { return wavFile ({ 8, 384000, 24 }, 3840); },                Refusal::none },
    { "fourSecondsAt8k",      "wav", [] { return wavFile ({ 1, 8000, 16 }, 32000); },                 Refusal::none },
    { "floatingPoint",        "wav", [] { return wavFile ({ 2, 44100, 32, true }, 4410); },           Refusal::none },
    { "lastChunkLacksItsPad", "wav", [] { return wavFile ({ 1, 48000, 24 }, 1001); },                 Refusal::none },
    { "rf64",                 "wav", [] { return rf64File (9600); },                                  Refusal::none },
    { "plainAiff",            "aif", [] { return aiffFile ({ 2, 48000, 16 }, 4800); },                Refusal::none },

    // A frame larger than JUCE's read buffer: the readers read no frame per pass, for ever.
    { "thousandsOfChannels",  "wav", [] { return wavFile ({ 3000, 48000, 16 }, 2); },                 Refusal::channelCount },
    { "aiffThousandsOfChannels", "aif", [] { return aiffFile ({ 3000, 48000, 16 }, 2); },             Refusal::channelCount },
    { "nineChannels",         "wav", [] { return wavFile ({ 9, 48000, 16 }, 4800); },                 Refusal::channelCount },
    { "zeroChannels",         "wav", [] { return wavFile ({ 0, 48000, 16 }, 4800); },                 Refusal::channelCount },
    { "extensibleWithThousandsOfChannels", "wav", [] { return extensibleWavWithChannels (2050); },   Refusal::channelCount },

    // Resampled to the processing rate, these would take gigabytes.
    { "oneHertz",             "wav", [] { return wavFile ({ 1, 1, 16 }, 4800); },                     Refusal::sampleRate },
    { "aiffTwoHertz",         "aif", [] { return aiffFile ({ 1, 2, 16 }, 4800); },                    Refusal::sampleRate },
    { "justBelow8k",          "wav", [] { return wavFile ({ 1, 7999, 16 }, 4800); },                  Refusal::sampleRate },
    { "above384k",            "wav", [] { return wavFile ({ 1, 400000, 16 }, 4800); },                Refusal::sampleRate },
    { "absurdRate",           "wav", [] { return wavFile ({ 1, 0x7fffffff, 16 }, 4800); },            Refusal::sampleRate },
    { "longerThanFourSeconds", "wav", [] { return wavFile ({ 1, 8000, 16 }, 32001); },                Refusal::tooLong },

    // JUCE's reader plays the last "data" chunk: a short one first hides a sound over the limit.
    { "longSecondDataChunk",  "wav", [] { return wavFile ({ 1, 8000, 16 }, 800, { { "data", sampleData ({ 1, 8000, 16 }, 48000, false) } }); },
                                                                                                      Refusal::tooLong },

    // Sample sizes JUCE does not copy would leave the buffer unwritten.
    { "twelveBitSamples",     "wav", [] { return wavFile ({ 1, 48000, 12 }, 4800); },                 Refusal::sampleFormat },
    { "floatWith24Bits",      "wav", [] { return wavFile ({ 1, 48000, 24, true }, 4800); },           Refusal::sampleFormat },
    { "aiffTwelveBitSamples", "aif", [] { return aiffFile ({ 1, 48000, 12 }, 4800); },                Refusal::sampleFormat },

    // One such sample would make every block after it NaN.
    { "notANumberSample",     "wav", [] { return withLastSampleBits (0x7fc00000); },                  Refusal::damagedSound },
    { "infiniteSample",       "wav", [] { return withLastSampleBits (0x7f800000); },                  Refusal::damagedSound },

    // A header that claims more sound than the file holds, or none at all.
    { "cutInHalf",            "wav", [] { return cutInHalf (wavFile ({}, 4800)); },                   Refusal::endsBeforeItsSound },
    { "noFrames",             "wav", [] { return wavFile ({}, 0); },                                  Refusal::noSound },
    { "text",                 "wav", [] { return juce::MemoryBlock ("RIFF, but only in spirit", 24); }, Refusal::notItsFormat },

    // Chunks that run past the end of the file: the WAV reader's list loop never ends, and
    // its metadata readers allocate what the length claims.
    { "listChunkPastTheEnd",  "wav", [] { return listChunk ("adtl", 0x7ffffff0); },                   Refusal::damagedHeader },
    { "listChunkLacksItsPad", "wav", [] { return listChunk ("adtlx", 5); },                           Refusal::damagedHeader },
    { "metadataClaimsGigabytes", "wav", [] { return wavFile ({}, 4800, { { "smpl", juce::MemoryBlock (36, true), 0xfffffff0 } }); },
                                                                                                      Refusal::damagedHeader },
    { "rf64DataBeyondTheFile", "wav", [] { return rf64File (0x7ffffffffffffff0); },                   Refusal::damagedHeader },
};

class DamagedHeader : public ScratchImpulseResponseFolder,
                      public ::testing::WithParamInterface<HeaderCase>
{
protected:
    juce::File writeFixture (const juce::File& file)
    {
        const auto bytes = GetParam().make();
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }
};

// A hang here is a test that never finishes, and ctest's timeout reports it.
TEST_P (DamagedHeader, ReaderAcceptsOnlyAUsableResponseAndTheCheckSaysWhy)
{
    const auto file = writeFixture (folder.getChildFile (juce::String ("fixture.") + GetParam().extension));
    const auto readable = GetParam().refusal == ResponseRefusal::none;

    const auto check = checkResponseFile (file);

    EXPECT_EQ (check.refusal, GetParam().refusal);
    EXPECT_EQ (check.reason.isEmpty(), readable) << check.reason;
    EXPECT_EQ (check.response.has_value(), readable);
    EXPECT_TRUE (readable || check.reason.startsWith ("Not used: ")) << check.reason;

    const auto response = readImpulseResponseFile (file);

    ASSERT_EQ (response.has_value(), readable);

    if (response.has_value())
    {
        EXPECT_GT (response->buffer->getMagnitude (0, response->buffer->getNumSamples()), 0.2f);
        EXPECT_LE (response->buffer->getNumChannels(), 2);
    }
}

//==============================================================================
constexpr int blockSize = 256;

// Seeded noise through the processor, every block checked for non-finite samples.
juce::AudioBuffer<float> processNoise (PellmoraAudioProcessor& processor, int numBlocks)
{
    juce::Random random (9);
    juce::AudioBuffer<float> output (2, numBlocks * blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < numBlocks; ++block)
    {
        juce::AudioBuffer<float> buffer (output.getArrayOfWritePointers(), 2, block * blockSize, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

        processor.processBlock (buffer, midi);
    }

    return output;
}

juce::AudioBuffer<float> outputWithoutAnyFile()
{
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", 0.0f);
    processor.prepareToPlay (48000.0, blockSize);
    return processNoise (processor, 20);
}

class ProcessorWithDamagedFile : public DamagedHeader
{
protected:
    PellmoraAudioProcessor processor;
};

TEST_P (ProcessorWithDamagedFile, SoundsThroughTheVoicingFiltersAsIfTheFileWereMissing)
{
    const auto expected = outputWithoutAnyFile();
    writeFixture (fileOf (0));
    setPlainValue (processor, "cab", 0.0f);

    processor.prepareToPlay (48000.0, blockSize);

    EXPECT_FALSE (processor.isImpulseResponseActive());
    const auto output = processNoise (processor, 20);
    ASSERT_TRUE (allFinite (output));

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), expected.getSample (channel, i)) << "channel " << channel << " sample " << i;
}

TEST_P (ProcessorWithDamagedFile, CabinetChangeKeepsThePreviousResponse)
{
    writeWav (fileOf (2), makeTestResponse (2, 300));
    setPlainValue (processor, "cab", 2.0f);
    processor.prepareToPlay (48000.0, blockSize);
    ASSERT_TRUE (processor.isImpulseResponseActive());

    writeFixture (fileOf (0));
    setPlainValue (processor, "cab", 0.0f);
    processNoise (processor, 1);
    runMessageThreadWork (processor);

    EXPECT_FALSE (processor.isImpulseResponseWaiting());
    EXPECT_TRUE (allFinite (processNoise (processor, 20)));
    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), fileOf (2).getFullPathName());
}

// The player's own folder is searched first; a file there that is refused lets the next folder's
// response play, through preparation and through a cabinet change alike.
TEST_P (ProcessorWithDamagedFile, InThePlayersFolderIsPassedOverAsIfItWereMissing)
{
    const ScratchUserFolder player;
    ASSERT_TRUE (player.responses.createDirectory().wasOk());

    for (const auto cabIndex : { 0, 2 })
    {
        writeWav (fileOf (cabIndex), makeTestResponse (2, 300));
        writeFixture (player.fileOf (cabIndex));
    }

    setPlainValue (processor, "cab", 0.0f);
    processor.prepareToPlay (48000.0, blockSize);
    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), fileOf (0).getFullPathName());

    setPlainValue (processor, "cab", 2.0f);
    processNoise (processor, 1);
    runMessageThreadWork (processor);
    ASSERT_TRUE (processor.isImpulseResponseWaiting());
    processNoise (processor, 1);
    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), fileOf (2).getFullPathName());
}

std::vector<HeaderCase> unreadableWavCases()
{
    std::vector<HeaderCase> cases;

    for (const auto& testCase : headerCases)
        if (testCase.refusal != ResponseRefusal::none && juce::String (testCase.extension) == "wav")
            cases.push_back (testCase);

    return cases;
}

const auto caseName = [] (const auto& instance) { return std::string (instance.param.name); };

INSTANTIATE_TEST_SUITE_P (Files, DamagedHeader, ::testing::ValuesIn (headerCases), caseName);
INSTANTIATE_TEST_SUITE_P (Files, ProcessorWithDamagedFile, ::testing::ValuesIn (unreadableWavCases()), caseName);

//==============================================================================
// A three-second response is usable at ordinary rates; a host running far above 384 kHz would
// make the convolution resample it beyond the longest response it is given.
struct ProcessingRateCase
{
    double sampleRate;
    bool loaded;
};

void PrintTo (const ProcessingRateCase& c, std::ostream* out) { *out << c.sampleRate << " Hz"; }

class ResponseAtProcessingRate : public ScratchImpulseResponseFolder,
                                 public ::testing::WithParamInterface<ProcessingRateCase>
{
protected:
    PellmoraAudioProcessor processor;
};

TEST_P (ResponseAtProcessingRate, LoadsOnlyWhatFitsThroughPreparationAndTheLoader)
{
    writeWav (fileOf (0), makeTestResponse (1, 3 * 48000), 48000.0);
    const auto [sampleRate, loaded] = GetParam();

    setPlainValue (processor, "cab", 0.0f);
    processor.prepareToPlay (sampleRate, blockSize);
    EXPECT_EQ (processor.isImpulseResponseActive(), loaded);

    setPlainValue (processor, "cab", 7.0f);   // no file: nothing loaded
    processNoise (processor, 1);
    runMessageThreadWork (processor);
    processNoise (processor, 1);
    ASSERT_FALSE (processor.isImpulseResponseActive());

    setPlainValue (processor, "cab", 0.0f);
    processNoise (processor, 1);
    runMessageThreadWork (processor);
    EXPECT_TRUE (allFinite (processNoise (processor, 2)));
    EXPECT_EQ (processor.isImpulseResponseActive(), loaded);
}

INSTANTIATE_TEST_SUITE_P (Rates, ResponseAtProcessingRate,
                          ::testing::Values (ProcessingRateCase { 96000.0, true }, ProcessingRateCase { 768000.0, false }));
} // namespace
