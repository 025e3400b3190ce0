// The standalone app's reconnection on a real ALSA device whose open waits for as long as the
// device is held: a PCM of ALSA's own "file" plug-in writing into a FIFO, which cannot be opened
// for writing until something reads it, as a sound card that another program holds cannot be
// opened until that program lets go. The reconnection must never wait for it on the message
// thread (an open there would hang this test), and must bring the device back once it is free.

#include "Standalone/AudioDeviceReconnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr const char* deviceName = "PELLMORA test FIFO";

/** Reads the FIFO and throws the bytes away, so that whoever writes into it never waits. */
class FifoReader
{
public:
    explicit FifoReader (const juce::File& fifo)
        : fd (::open (fifo.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK)),
          drainer ([this]
          {
              char bytes[4096];

              while (! stopping)
                  if (::read (fd, bytes, sizeof (bytes)) <= 0)
                      std::this_thread::sleep_for (std::chrono::milliseconds (1));
          })
    {
    }

    ~FifoReader()
    {
        stopping = true;
        drainer.join();
        ::close (fd);
    }

private:
    const int fd;
    std::atomic<bool> stopping { false };
    std::thread drainer;
};

/** A home of the test's own whose ALSA configuration adds the FIFO device, listed like a card. */
class FifoDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::signal (SIGPIPE, SIG_IGN);   // a reader that goes must not end the test
        fifo = home.getFile().getChildFile ("pcm.fifo");
        ASSERT_TRUE (home.getFile().createDirectory());
        ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

        ASSERT_TRUE (home.getFile().getChildFile (".asoundrc").replaceWithText (
            "pcm.pellmora_fifo {\n"
            "    type file\n"
            "    slave.pcm \"null\"\n"
            "    file \"" + fifo.getFullPathName() + "\"\n"
            "    format \"raw\"\n"
            "    hint { show on description \"" + juce::String (deviceName) + "\" }\n"
            "}\n"));

        // ALSA reads its configuration once per process, the first time it is used: here.
        ::setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
    }

    juce::TemporaryFile home;
    juce::File fifo;
};

/** Ends the test program if the test has not finished within a minute: a poll that opened the
    device itself would wait for it without end. */
class Watchdog
{
public:
    Watchdog() : watcher ([this]
    {
        std::unique_lock<std::mutex> lock (mutex);

        if (! finishedInTime.wait_for (lock, std::chrono::minutes (1), [this] { return finished; }))
        {
            std::fprintf (stderr, "the message thread was held up by the device's open\n");
            std::_Exit (1);
        }
    })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }

        finishedInTime.notify_one();
        watcher.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finishedInTime;
    bool finished = false;
    std::thread watcher;
};

juce::AudioDeviceManager::AudioDeviceSetup fifoSetup()
{
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = deviceName;
    setup.sampleRate = 48000.0;
    setup.bufferSize = 512;
    setup.useDefaultOutputChannels = true;
    setup.useDefaultInputChannels = false;
    return setup;
}
}

TEST_F (FifoDevice, AListedDeviceThatCannotBeOpenedYetNeverHoldsUpTheMessageThread)
{
    juce::AudioDeviceManager manager;
    manager.getAvailableDeviceTypes();   // creates them
    manager.setCurrentAudioDeviceType ("ALSA", false);
    ASSERT_NE (manager.getCurrentDeviceTypeObject(), nullptr);
    manager.getCurrentDeviceTypeObject()->scanForDevices();
    ASSERT_TRUE (manager.getCurrentDeviceTypeObject()->getDeviceNames (false).contains (deviceName));

    // Playing, then lost: the setup still names the device, and nothing reads the FIFO any more.
    {
        const FifoReader reader (fifo);
        ASSERT_EQ (manager.setAudioDeviceSetup (fifoSetup(), true), juce::String());
        ASSERT_TRUE (isAudioDeviceRunning (manager));
        manager.closeAudioDevice();
    }

    ASSERT_EQ (manager.getAudioDeviceSetup().outputDeviceName, deviceName);

    // Every poll comes back, however often it runs and however far the clock moves, while the
    // trial's open waits on its own thread.
    const Watchdog watchdog;
    AudioDeviceReconnection reconnection (manager);
    juce::int64 now = 0;

    for (int tick = 0; tick < 40; ++tick, now += 500)
    {
        EXPECT_FALSE (reconnection.poll (now));
        juce::Thread::sleep (5);
    }

    EXPECT_FALSE (isAudioDeviceRunning (manager));

    // Free again: the waiting trial opens it, and the next polls bring it back.
    const FifoReader reader (fifo);
    auto reconnected = false;

    for (int tick = 0; tick < 1000 && ! reconnected; ++tick, now += 500)
    {
        reconnected = reconnection.poll (now);
        juce::Thread::sleep (10);
    }

    EXPECT_TRUE (reconnected);
    EXPECT_TRUE (isAudioDeviceRunning (manager));
    EXPECT_EQ (manager.getAudioDeviceSetup().outputDeviceName, deviceName);
    manager.closeAudioDevice();
}
