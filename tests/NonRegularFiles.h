#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

/** Things a player's folder can hold under a response's name that are not regular files. */
enum class NotARegularFile { fifo, linkToDevZero, linkToDevUrandom, folder, linkToFolder };

struct NotARegularFileCase
{
    const char* name;
    NotARegularFile kind;
};

inline void PrintTo (const NotARegularFileCase& testCase, std::ostream* out) { *out << testCase.name; }

constexpr NotARegularFileCase notARegularFileCases[] {
    { "fifo",             NotARegularFile::fifo },
    { "linkToDevZero",    NotARegularFile::linkToDevZero },
    { "linkToDevUrandom", NotARegularFile::linkToDevUrandom },
    { "folder",           NotARegularFile::folder },
    { "linkToFolder",     NotARegularFile::linkToFolder },
};

/** Puts the kind of thing under the file's name; a linked folder lives beside the file's folder. */
inline void makeInPlaceOf (const juce::File& file, NotARegularFile kind)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    const auto path = file.getFullPathName();

    switch (kind)
    {
        case NotARegularFile::fifo:             ASSERT_EQ (::mkfifo (path.toRawUTF8(), 0600), 0); break;
        case NotARegularFile::linkToDevZero:    ASSERT_EQ (::symlink ("/dev/zero", path.toRawUTF8()), 0); break;
        case NotARegularFile::linkToDevUrandom: ASSERT_EQ (::symlink ("/dev/urandom", path.toRawUTF8()), 0); break;
        case NotARegularFile::folder:           ASSERT_TRUE (file.createDirectory().wasOk()); break;
        case NotARegularFile::linkToFolder:
        {
            const auto target = file.getParentDirectory().getSiblingFile ("a folder, linked");
            ASSERT_TRUE (target.createDirectory().wasOk());
            ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), path.toRawUTF8()), 0);
            break;
        }
    }
}

/** Turns code that waits on a FIFO into a failing test rather than a hung one. Whether the code
    returned on its own is the result; the time below only decides when to stop waiting for it:
    after a minute, the FIFO's other end is opened and closed again, over and over, which ends a
    reader's wait with end of file, and writerWasNeeded() says so. Nothing for anything but a FIFO. */
class FifoRescue
{
public:
    explicit FifoRescue (const juce::File& fileToWatch)
        : path (fileToWatch.getFullPathName())
    {
        struct stat info {};

        if (::lstat (path.toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode))
            watcher = std::thread ([this] { watch(); });
    }

    ~FifoRescue() { stop(); }

    /** Called once the code under test has returned. */
    bool writerWasNeeded()
    {
        stop();
        return rescued;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);

        if (finished.wait_for (lock, std::chrono::minutes (1), [this] { return done; }))
            return;

        while (! done)
        {
            const auto descriptor = ::open (path.toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);

            if (descriptor >= 0)
            {
                rescued = true;
                ::close (descriptor);
            }

            finished.wait_for (lock, std::chrono::milliseconds (10), [this] { return done; });
        }
    }

    void stop()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        finished.notify_all();

        if (watcher.joinable())
            watcher.join();
    }

    const juce::String path;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool rescued = false;
    std::thread watcher;
};
