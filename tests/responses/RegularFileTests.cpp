#include "Responses/ImpulseResponseFile.h"
#include "Responses/RegularFile.h"
#include "Responses/ResponseFiles.h"
#include "ImpulseResponseFixtures.h"
#include "NonRegularFiles.h"

#include <filesystem>
#include <sys/resource.h>
#include <thread>

namespace
{
using Limits = ImpulseResponseLimits;

long peakResidentKilobytes()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

//==============================================================================
// The player's folder holds something else under a cabinet's file name; the development
// folder, searched next, holds the cabinet's real file.
class NotARegularPlayersFile : public ScratchImpulseResponseFolder,
                               public ::testing::WithParamInterface<NotARegularFileCase>
{
protected:
    void SetUp() override
    {
        ScratchImpulseResponseFolder::SetUp();
        writeWav (fileOf (cabIndex), makeTestResponse (2, 200));
        ASSERT_NO_FATAL_FAILURE (makeInPlaceOf (player.fileOf (cabIndex), GetParam().kind));
    }

    static constexpr int cabIndex = 6;
    const ScratchUserFolder player;
};

TEST_P (NotARegularPlayersFile, IsPassedOverByTheSearchAndRefusedByTheReaderWithoutReadingAByte)
{
    const auto playersFile = player.fileOf (cabIndex);
    const auto residentBefore = peakResidentKilobytes();
    FifoRescue rescue (playersFile);

    EXPECT_FALSE (isRegularFile (playersFile));
    EXPECT_EQ (findCabinetResponseFiles (cabIndex), juce::Array<juce::File> { fileOf (cabIndex) });

    const auto contents = readRegularFileUpTo (playersFile, Limits::maximumFileBytes);
    EXPECT_FALSE (contents.accepted);
    EXPECT_EQ (contents.bytesRead, 0);
    EXPECT_EQ (contents.bytes.getSize(), 0u);

    EXPECT_FALSE (readImpulseResponseFile (playersFile).has_value());
    EXPECT_FALSE (readResponseUsableAt (playersFile, 48000.0).has_value());

    EXPECT_FALSE (rescue.writerWasNeeded()) << "the search or the reader waited for a writer";

    // Reading /dev/zero to its end grew the process by gigabytes.
    EXPECT_LT (peakResidentKilobytes() - residentBefore, 100 * 1024);

    // Still a regular file of the folders' own: it plays.
    EXPECT_TRUE (readResponseUsableAt (fileOf (cabIndex), 48000.0).has_value());
}

INSTANTIATE_TEST_SUITE_P (PlayersFolder, NotARegularPlayersFile, ::testing::ValuesIn (notARegularFileCases),
                          [] (const auto& instance) { return std::string (instance.param.name); });

//==============================================================================
using BoundedRead = ScratchImpulseResponseFolder;

TEST_F (BoundedRead, FileOfExactlyTheLimitIsReadWhole)
{
    constexpr juce::int64 limit = 1000;
    juce::MemoryBlock written ((size_t) limit);

    for (size_t i = 0; i < written.getSize(); ++i)
        written[i] = (char) (i * 7);

    ASSERT_TRUE (fileOf (0).replaceWithData (written.getData(), written.getSize()));

    const auto contents = readRegularFileUpTo (fileOf (0), limit);
    EXPECT_TRUE (contents.accepted);
    EXPECT_EQ (contents.bytesRead, limit);
    EXPECT_EQ (contents.bytes, written);
}

TEST_F (BoundedRead, FileLargerThanTheLimitIsRefusedWithoutReadingPastIt)
{
    // Sparse: it takes no room on disk, and reading it whole would take 65 MB of memory.
    ASSERT_TRUE (fileOf (0).create().wasOk());
    std::filesystem::resize_file (fileOf (0).getFullPathName().toStdString(), (std::uintmax_t) Limits::maximumFileBytes + (1 << 20));
    ASSERT_EQ (fileOf (0).getSize(), Limits::maximumFileBytes + (1 << 20));

    const auto contents = readRegularFileUpTo (fileOf (0), Limits::maximumFileBytes);
    EXPECT_FALSE (contents.accepted);
    EXPECT_LE (contents.bytesRead, Limits::maximumFileBytes + 1);
    EXPECT_EQ (contents.bytes.getSize(), 0u);

    EXPECT_FALSE (readImpulseResponseFile (fileOf (0)).has_value());
}

#if JUCE_LINUX
// A file of /proc says it is empty when it is opened, then gives its text: exactly a file that
// grew between the moment the reader looked at its size and the moment it read.
TEST_F (BoundedRead, FileLongerThanItsSizeSaidIsReadOnlyOneBytePastTheLimit)
{
    const juce::File procFile ("/proc/self/status");
    ASSERT_EQ (procFile.getSize(), 0);

    constexpr juce::int64 limit = 100;
    const auto refused = readRegularFileUpTo (procFile, limit);
    EXPECT_FALSE (refused.accepted);
    EXPECT_EQ (refused.bytesRead, limit + 1);
    EXPECT_EQ (refused.bytes.getSize(), 0u);

    const auto whole = readRegularFileUpTo (procFile, 1 << 20);
    ASSERT_TRUE (whole.accepted);
    EXPECT_GT (whole.bytesRead, limit);
    EXPECT_TRUE (whole.bytes.toString().startsWith ("Name:"));
}
#endif

// Another program appends to the file while it is read. Whichever moment the reader reaches
// its end, it never reads past the limit, and what it accepts is what was written.
TEST_F (BoundedRead, FileGrowingWhileItIsReadIsNeverReadPastTheLimit)
{
    constexpr juce::int64 limit = 1 << 20;
    constexpr int chunkBytes = 4096;
    constexpr int chunks = 4 * (int) (limit / chunkBytes);

    const auto byteAt = [] (juce::int64 position) { return (char) (position % 251); };

    juce::MemoryBlock chunk (chunkBytes);
    chunk[0] = byteAt (0);
    ASSERT_TRUE (fileOf (0).replaceWithData (chunk.getData(), 1));

    std::thread writer ([&]
    {
        juce::FileOutputStream stream (fileOf (0));

        for (int i = 0; i < chunks; ++i)
        {
            for (int j = 0; j < chunkBytes; ++j)
                chunk[(size_t) j] = byteAt (stream.getPosition() + j);

            stream.write (chunk.getData(), chunk.getSize());
            stream.flush();
        }
    });

    const auto contents = readRegularFileUpTo (fileOf (0), limit);
    writer.join();

    EXPECT_LE (contents.bytesRead, limit + 1);

    if (contents.accepted)
    {
        EXPECT_EQ ((juce::int64) contents.bytes.getSize(), contents.bytesRead);

        for (juce::int64 i = 0; i < contents.bytesRead; ++i)
            ASSERT_EQ (contents.bytes[(size_t) i], byteAt (i)) << "byte " << i;
    }
    else
    {
        EXPECT_EQ (contents.bytes.getSize(), 0u);
    }

    // Grown past the limit by now: refused after at most one byte past it.
    const auto afterwards = readRegularFileUpTo (fileOf (0), limit);
    EXPECT_FALSE (afterwards.accepted);
    EXPECT_LE (afterwards.bytesRead, limit + 1);
}
}
