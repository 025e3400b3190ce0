#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

/** Whether the file is an ordinary file on disk, links followed. A FIFO, a device, a folder or
    a socket under a response's name is not one: reading a FIFO waits for a writer that may
    never come, and a device such as /dev/zero never ends. Looks at the file without opening it. */
bool isRegularFile (const juce::File& file);

/** The file's path as the standard library's file calls take it, whatever the platform's
    characters (UTF-8 on POSIX, UTF-16 on Windows). */
std::filesystem::path toFilesystemPath (const juce::File& file);

/** What reading a whole file, up to a limit, gave. */
struct BoundedFileContents
{
    bool accepted = false;       // a regular file of at most the limit, read to its end
    juce::MemoryBlock bytes;     // the file's bytes when accepted, nothing otherwise
    juce::int64 bytesRead = 0;   // how many bytes came from the file, accepted or not
};

/** Reads a regular file whole when it holds no more than maximumBytes. Never waits on a FIFO or
    a device, and never reads more than maximumBytes + 1 bytes, even from a file that grows
    while it is read: that one extra byte is how a file past the limit is told apart. Anything
    that is not a regular file when it is opened is refused without reading a byte. */
BoundedFileContents readRegularFileUpTo (const juce::File& file, juce::int64 maximumBytes);

/** The first and the last bytes of a regular file, for a look at its header without reading it
    whole. */
struct FileEnds
{
    bool accepted = false;   // a regular file, both ends read
    juce::MemoryBlock start, end;
    juce::int64 fileSize = 0;
};

/** Reads up to bytesAtEachEnd bytes from each end of a regular file (the same bytes twice when
    the file is that short). Refuses what readRegularFileUpTo refuses, the same way. */
FileEnds readRegularFileEnds (const juce::File& file, juce::int64 bytesAtEachEnd);
