#include "RegularFile.h"

#include <algorithm>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#else
 #include <system_error>
#endif

namespace
{
// Reads what the opened file holds, through readSome (destination, most) which answers the
// bytes it gave, 0 at the end and less than 0 on failure. The size seen when the file was
// opened only sizes the first buffer: the file may grow, or shrink, while it is read.
template <typename ReadSome>
BoundedFileContents readOpenedFileUpTo (juce::int64 sizeWhenOpened, juce::int64 maximumBytes, ReadSome&& readSome)
{
    BoundedFileContents contents;

    if (sizeWhenOpened > maximumBytes)
        return contents;

    const auto mostToRead = maximumBytes + 1;
    auto capacity = std::min (std::max (sizeWhenOpened, (juce::int64) 0) + 1, mostToRead);
    juce::int64 used = 0;
    contents.bytes.setSize ((size_t) capacity);

    for (;;)
    {
        if (used == capacity)
        {
            if (capacity == mostToRead)
                break;

            // The file has grown since it was opened.
            capacity = std::min (std::max (capacity * 2, (juce::int64) 1 << 16), mostToRead);
            contents.bytes.setSize ((size_t) capacity);
        }

        const auto most = std::min (capacity - used, (juce::int64) 1 << 20);
        const auto got = (juce::int64) readSome (static_cast<char*> (contents.bytes.getData()) + used, (int) most);

        if (got < 0)
        {
            contents.bytesRead = used;
            contents.bytes.reset();
            return contents;
        }

        if (got == 0)
            break;

        used += got;
    }

    contents.bytesRead = used;

    if (used > maximumBytes)
    {
        contents.bytes.reset();
        return contents;
    }

    contents.bytes.setSize ((size_t) used);
    contents.accepted = true;
    return contents;
}

// Reads both ends of a file of this size through readAt (destination, position, most), which
// answers the bytes it gave and less than 0 on failure.
template <typename ReadAt>
FileEnds readOpenedFileEnds (juce::int64 fileSize, juce::int64 bytesAtEachEnd, ReadAt&& readAt)
{
    FileEnds ends;
    ends.fileSize = fileSize;

    const auto readBlock = [&] (juce::MemoryBlock& block, juce::int64 position)
    {
        const auto wanted = std::min (bytesAtEachEnd, fileSize - position);
        block.setSize ((size_t) std::max (wanted, (juce::int64) 0));
        juce::int64 used = 0;

        while (used < wanted)
        {
            const auto got = (juce::int64) readAt (static_cast<char*> (block.getData()) + used, position + used,
                                                   (int) std::min (wanted - used, (juce::int64) 1 << 20));
            if (got <= 0)
                break;   // the file shrank while it was read, or failed

            used += got;
        }

        block.setSize ((size_t) used);
        return used == wanted;
    };

    ends.accepted = bytesAtEachEnd >= 0 && readBlock (ends.start, 0)
                 && readBlock (ends.end, std::max ((juce::int64) 0, fileSize - bytesAtEachEnd));
    return ends;
}

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
class ScopedDescriptor
{
public:
    explicit ScopedDescriptor (int descriptorToOwn) noexcept : descriptor (descriptorToOwn) {}
    ~ScopedDescriptor()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

    int get() const noexcept { return descriptor; }

private:
    const int descriptor;

    JUCE_DECLARE_NON_COPYABLE (ScopedDescriptor)
};
#endif
}

std::filesystem::path toFilesystemPath (const juce::File& file)
{
   #if JUCE_WINDOWS
    return std::filesystem::path (file.getFullPathName().toWideCharPointer());
   #else
    return std::filesystem::path (file.getFullPathName().toRawUTF8());
   #endif
}

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

namespace
{
// Opens the file only when it is a regular file, and calls read (descriptor, size) with what
// was opened; nothing (a default result) otherwise.
template <typename Result, typename Read>
Result readRegularFile (const juce::File& file, Read&& read)
{
    // Looked at before opening, as opening some devices does something by itself (a tape
    // rewinds, a serial line wakes its modem).
    if (! isRegularFile (file))
        return {};

    // O_NONBLOCK, so that a FIFO put in the file's place after the look above opens at once
    // instead of waiting for a writer; it changes nothing for a regular file's reads.
    const ScopedDescriptor descriptor (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));

    // What counts is what was opened: by now the name can point somewhere else.
    struct stat info {};

    if (descriptor.get() < 0 || ::fstat (descriptor.get(), &info) != 0 || ! S_ISREG (info.st_mode))
        return {};

    return read (descriptor.get(), (juce::int64) info.st_size);
}

template <typename Call>
juce::int64 retryingInterrupted (Call&& call)
{
    for (;;)
    {
        const auto got = call();

        if (got >= 0 || errno != EINTR)
            return (juce::int64) got;
    }
}
} // namespace

BoundedFileContents readRegularFileUpTo (const juce::File& file, juce::int64 maximumBytes)
{
    if (maximumBytes < 0)
        return {};

    return readRegularFile<BoundedFileContents> (file, [&] (int descriptor, juce::int64 size)
    {
        return readOpenedFileUpTo (size, maximumBytes, [&] (char* destination, int most)
        {
            return retryingInterrupted ([&] { return ::read (descriptor, destination, (size_t) most); });
        });
    });
}

FileEnds readRegularFileEnds (const juce::File& file, juce::int64 bytesAtEachEnd)
{
    return readRegularFile<FileEnds> (file, [&] (int descriptor, juce::int64 size)
    {
        return readOpenedFileEnds (size, bytesAtEachEnd, [&] (char* destination, juce::int64 position, int most)
        {
            return retryingInterrupted ([&] { return ::pread (descriptor, destination, (size_t) most, (off_t) position); });
        });
    });
}

#else

// Windows keeps pipes and devices out of the folders' name space (\\.\pipe\, \\.\NUL), so a
// name in a folder that is a regular file when it is looked at is read as one; the read is
// bounded all the same, in case the file grows.
bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (toFilesystemPath (file), error);
}

BoundedFileContents readRegularFileUpTo (const juce::File& file, juce::int64 maximumBytes)
{
    if (maximumBytes < 0 || ! isRegularFile (file))
        return {};

    juce::FileInputStream stream (file);

    if (stream.failedToOpen())
        return {};

    return readOpenedFileUpTo (stream.getTotalLength(), maximumBytes, [&] (char* destination, int most)
    {
        const auto got = stream.read (destination, most);
        return stream.getStatus().failed() ? (juce::int64) -1 : (juce::int64) got;
    });
}

FileEnds readRegularFileEnds (const juce::File& file, juce::int64 bytesAtEachEnd)
{
    if (! isRegularFile (file))
        return {};

    juce::FileInputStream stream (file);

    if (stream.failedToOpen())
        return {};

    return readOpenedFileEnds (stream.getTotalLength(), bytesAtEachEnd, [&] (char* destination, juce::int64 position, int most)
    {
        if (! stream.setPosition (position))
            return (juce::int64) -1;

        const auto got = stream.read (destination, most);
        return stream.getStatus().failed() ? (juce::int64) -1 : (juce::int64) got;
    });
}
#endif
