/*
 * Checks how an impulse response file is read and where a cabinet's file is looked for. The
 * reading tests write a good, broken or lying file at fileOf (0), pass it to
 * readImpulseResponseFile and judge the optional it returns. The lookup tests put small text files
 * in the folders to be searched and compare which path comes first, so those files need no valid
 * sound. They also change the process's working directory, which their fixture puts back
 * afterwards.
 */
#include "Responses/ImpulseResponseFile.h"
#include "Responses/ResponseFiles.h"
#include "ImpulseResponseFixtures.h"

#include <sys/resource.h>

namespace
{
//==============================================================================
struct ReadableCase
{
    const char* name;
    int channelsInFile;
    int bitsPerSample;
    int expectedChannels;
};

void PrintTo (const ReadableCase& testCase, std::ostream* out) { *out << testCase.name; }

constexpr ReadableCase readableCases[] {
    { "mono",        1, 24, 1 },
    { "stereo",      2, 24, 2 },
    { "fourChannel", 4, 16, 2 },   // only the first two channels are kept
};

class ReadableImpulseResponse : public ScratchImpulseResponseFolder,
                                public ::testing::WithParamInterface<ReadableCase>
{
};

TEST_P (ReadableImpulseResponse, KeepsAtMostTwoChannelsWithTheirSamplesAndRate)
{
    const auto& testCase = GetParam();
    const auto file = fileOf (0);
    const auto written = makeTestResponse (testCase.channelsInFile, 300);
    writeWav (file, written, 44100.0, testCase.bitsPerSample);

    const auto response = readImpulseResponseFile (file);

    // Stops here when nothing was read, since the lines below dereference the optional. The two
    // counts are asserted as well because the loop indexes the buffer by them.
    ASSERT_TRUE (response.has_value());
    EXPECT_EQ (response->sampleRate, 44100.0);
    ASSERT_EQ (response->buffer->getNumChannels(), testCase.expectedChannels);
    ASSERT_EQ (response->buffer->getNumSamples(), written.getNumSamples());

    // One step of the file's integer format: 1/32768 for 16 bits, 1/8388608 for 24. Writing rounds
    // each float to such steps, so exact equality could fail.
    const auto tolerance = 1.0f / (float) (1 << (testCase.bitsPerSample - 1));

    for (int channel = 0; channel < testCase.expectedChannels; ++channel)
        for (int i = 0; i < written.getNumSamples(); ++i)
            ASSERT_NEAR (response->buffer->getSample (channel, i), written.getSample (channel, i), tolerance)
                << "channel " << channel << " sample " << i;
}

INSTANTIATE_TEST_SUITE_P (Files, ReadableImpulseResponse, ::testing::ValuesIn (readableCases),
                          [] (const auto& instance) { return std::string (instance.param.name); });

//==============================================================================
juce::MemoryBlock wavBytes (int numSamples)
{
    // Builds a valid mono 16-bit file, two bytes a sample, so 100 samples give 200 bytes of sound.
    // The scratch file is deleted before the caller writes its own damaged copy.
    const auto scratch = getDevelopmentFolder().getChildFile ("scratch.wav");
    writeWav (scratch, makeTestResponse (1, numSamples), 48000.0, 16);

    juce::MemoryBlock bytes;
    scratch.loadFileAsData (bytes);
    scratch.deleteFile();
    return bytes;
}

// Offset of the 32-bit size field of the WAV file's "data" chunk.
size_t dataChunkSizeOffset (const juce::MemoryBlock& bytes)
{
    const auto* begin = static_cast<const char*> (bytes.getData());
    const auto* end = begin + bytes.getSize();
    // Four separate characters, not a string literal, whose closing null would become part of the
    // search.
    const char id[] { 'd', 'a', 't', 'a' };
    // The size follows the four id bytes. Without a match std::search returns end, so the result
    // is the block's size plus 4, which callers must rule out before writing there.
    return (size_t) (std::search (begin, end, std::begin (id), std::end (id)) - begin) + 4;
}

// Lowest byte first, as RIFF stores numbers: 0x10000000 becomes 00 00 00 10. The block must
// already hold offset + 4 bytes, as nothing here makes it grow.
void writeLittleEndian32 (juce::MemoryBlock& bytes, size_t offset, juce::uint32 value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[(int) (offset + i)] = (char) ((value >> (8 * i)) & 0xff);
}

void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}

struct UnreadableCase
{
    const char* name;
    // A plain function pointer, which lambdas without captures convert to, so that the table can
    // be constexpr. It receives the path to spoil and may leave nothing there.
    void (*make) (const juce::File&);
};

void PrintTo (const UnreadableCase& testCase, std::ostream* out) { *out << testCase.name; }

constexpr UnreadableCase unreadableCases[] {
    { "missing",        [] (const juce::File&) {} },
    { "emptyFile",      [] (const juce::File& file) { writeBytes (file, {}); } },
    { "noSamples",      [] (const juce::File& file) { writeWav (file, juce::AudioBuffer<float> (1, 0)); } },
    { "notAudio",       [] (const juce::File& file) { ASSERT_TRUE (file.replaceWithText ("a cabinet, honestly")); } },
    { "folder",         [] (const juce::File& file) { ASSERT_TRUE (file.createDirectory().wasOk()); } },
    { "truncatedHeader", [] (const juce::File& file)
      {
          // Even the smallest WAV header takes 44 bytes before the first sample, so 30 bytes stop
          // inside it.
          const auto bytes = wavBytes (100);
          writeBytes (file, juce::MemoryBlock (bytes.getData(), 30));
      } },
    { "truncatedData",  [] (const juce::File& file)
      {
          // 1000 samples are 2000 bytes of sound; with the last 1000 bytes gone, the header still
          // promises the full length.
          const auto bytes = wavBytes (1000);
          writeBytes (file, juce::MemoryBlock (bytes.getData(), bytes.getSize() - 1000));
      } },
};

class UnreadableImpulseResponse : public ScratchImpulseResponseFolder,
                                  public ::testing::WithParamInterface<UnreadableCase>
{
};

TEST_P (UnreadableImpulseResponse, YieldsNothing)
{
    const auto file = fileOf (0);
    GetParam().make (file);

    EXPECT_FALSE (readImpulseResponseFile (file).has_value());
}

INSTANTIATE_TEST_SUITE_P (Files, UnreadableImpulseResponse, ::testing::ValuesIn (unreadableCases),
                          [] (const auto& instance) { return std::string (instance.param.name); });

// ru_maxrss is the highest resident size so far, in kilobytes on Linux, and never falls. A buffer
// allocated and freed between two calls can therefore still show in their difference.
long peakResidentKilobytes()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

using LyingHeader = ScratchImpulseResponseFolder;

TEST_F (LyingHeader, ClaimingFarMoreSamplesThanPresentYieldsNothingWithoutAllocatingThem)
{
    // 256 MB of 16-bit samples claimed, 200 bytes present: believing the header would mean
    // half a gigabyte of float buffer, filled with silence by the reader.
    constexpr juce::uint32 claimedDataBytes = 256u << 20;

    auto bytes = wavBytes (100);
    const auto sizeOffset = dataChunkSizeOffset (bytes);
    ASSERT_LT (sizeOffset + 4, bytes.getSize());
    writeLittleEndian32 (bytes, sizeOffset, claimedDataBytes);
    // The RIFF size leaves out the first 8 bytes of the file. Sound starts at sizeOffset + 4, so
    // the total is sizeOffset + 4 + claimedDataBytes, less 8; with sizeOffset 40 that is 36 more
    // than the claim.
    writeLittleEndian32 (bytes, 4, claimedDataBytes + (juce::uint32) sizeOffset - 4);   // the RIFF size agrees
    writeBytes (fileOf (0), bytes);

    const auto residentBefore = peakResidentKilobytes();

    EXPECT_FALSE (readImpulseResponseFile (fileOf (0)).has_value());
    // 64 MB leaves room for ordinary growth yet lies far below the 512 MB that 134217728 samples
    // would need as floats.
    EXPECT_LT (peakResidentKilobytes() - residentBefore, 64 * 1024);
}

//==============================================================================
class ImpulseResponseLookup : public ScratchImpulseResponseFolder
{
protected:
    void SetUp() override
    {
        ScratchImpulseResponseFolder::SetUp();
        // Clears what an interrupted run may have left. The folder must exist again before it can
        // become the working directory.
        workingDirectory.deleteRecursively();
        ASSERT_TRUE (workingDirectoryIrFolder.createDirectory().wasOk());
        ASSERT_TRUE (workingDirectory.setAsCurrentWorkingDirectory());
    }

    void TearDown() override
    {
        // Leaves the folder before deleting it, so the process does not stay in a directory that
        // no longer exists.
        previousWorkingDirectory.setAsCurrentWorkingDirectory();
        workingDirectory.deleteRecursively();
        ScratchImpulseResponseFolder::TearDown();
    }

    // Taken when the fixture is constructed, before SetUp moves the process elsewhere.
    const juce::File previousWorkingDirectory = juce::File::getCurrentWorkingDirectory();
    const juce::File workingDirectory = getDevelopmentFolder().getChildFile ("working-directory");
    const juce::File workingDirectoryIrFolder = workingDirectory.getChildFile (impulseResponseFolderName);

    // The file the loader tries first for the cabinet; an empty file when there is none.
    static juce::File findCabIRFile (int cabIndex) { return findCabinetResponseFiles (cabIndex)[0]; }
};

TEST_F (ImpulseResponseLookup, DevelopmentFolderComesBeforeWorkingDirectory)
{
    const auto cabIndex = 4;
    const auto inWorkingDirectory = workingDirectoryIrFolder.getChildFile (cabinets[cabIndex].impulseResponseFileName);
    ASSERT_TRUE (inWorkingDirectory.replaceWithText ("found in the working directory"));
    ASSERT_TRUE (fileOf (cabIndex).replaceWithText ("found in the development folder"));

    EXPECT_EQ (findCabIRFile (cabIndex), fileOf (cabIndex));

    // A folder with the file's name is no candidate.
    ASSERT_TRUE (fileOf (cabIndex).deleteFile());
    ASSERT_TRUE (fileOf (cabIndex).createDirectory().wasOk());
    EXPECT_EQ (findCabIRFile (cabIndex), inWorkingDirectory);

    ASSERT_TRUE (fileOf (cabIndex).deleteRecursively());
    EXPECT_EQ (findCabIRFile (cabIndex), inWorkingDirectory);

    // Beyond these two only the bundle's own Resources folder is left.
    ASSERT_TRUE (inWorkingDirectory.deleteFile());
    // An empty result list indexed at 0 gives a default juce::File. Either outcome passes, because
    // a bundle may carry this cabinet's file.
    const auto found = findCabIRFile (cabIndex);
    EXPECT_TRUE (found == juce::File() || found.isAChildOf (getOwnBundleResourcesFolder())) << found.getFullPathName();
}

TEST_F (ImpulseResponseLookup, PlayersFolderComesFirst)
{
    const ScratchUserFolder player;
    const auto cabIndex = 3;
    ASSERT_TRUE (player.responses.createDirectory().wasOk());
    ASSERT_TRUE (player.fileOf (cabIndex).replaceWithText ("found in the player's folder"));
    ASSERT_TRUE (fileOf (cabIndex).replaceWithText ("found in the development folder"));

    EXPECT_EQ (getUserImpulseResponseFolder(), player.responses);
    EXPECT_EQ (findCabIRFile (cabIndex), player.fileOf (cabIndex));

    ASSERT_TRUE (player.fileOf (cabIndex).deleteFile());
    EXPECT_EQ (findCabIRFile (cabIndex), fileOf (cabIndex));
}

TEST_F (ImpulseResponseLookup, CabinetsWithoutFileFindNothing)
{
    for (const auto& cabinet : cabinets)
    {
        // A cabinet without a file of its own has a null name, from which no path can be made.
        if (cabinet.impulseResponseFileName != nullptr)
        {
            ASSERT_TRUE (folder.getChildFile (cabinet.impulseResponseFileName).replaceWithText ("x"));
        }
    }

    // Each named cabinet has a file by now, so an empty answer cannot come from missing test data.
    // -1 tries an index below the table's start.
    for (const auto cabIndex : { 7, 8, -1, 1000 })
        EXPECT_EQ (findCabIRFile (cabIndex), juce::File()) << cabIndex;
}
} // namespace
