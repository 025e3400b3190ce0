#pragma once

#include "Dsp/PitchDetector.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

//==============================================================================
/** The plug-in's chromatic tuner: what the audio thread hands it, the thread that reads the
    pitch from that, and the reading every display of it shows.

    While no display has it open the audio thread finds one flag down and does nothing else.
    While one has, the audio thread only copies each block's mono sum into a single-producer,
    single-consumer FIFO made at preparation; a thread of the tuner's own drains it 25 times a
    second into the pitch detector and publishes what it finds. Nothing the audio thread
    touches ever waits or allocates. */
class Tuner final : private juce::Thread
{
public:
    Tuner();
    ~Tuner() override;

    /** The host's preparation thread, never while a block runs: makes the FIFO for this rate
        and the largest block the host will send. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Audio thread: the block's first numInputChannels channels, as they came in. */
    void capture (const juce::AudioBuffer<float>& block, int numInputChannels) noexcept;

    /** Message thread: every display that shows the tuner opens it while it shows, and closes
        it when it hides; the tuner listens while any is open. */
    void open();
    void close();

    bool isOpen() const noexcept                    { return openDisplays.load() > 0; }

    /** Any thread: the fundamental of the note the tuner hears, or 0 when it hears none or is closed. */
    double getFrequency() const noexcept            { return frequency.load(); }

    /** The pitch that names A4, 415 to 466 Hz. */
    int getReferenceHz() const noexcept             { return referenceHz.load(); }
    void setReferenceHz (int newReferenceHz) noexcept;

    /** Whether the plug-in falls silent while the tuner is open. */
    bool mutesWhileOpen() const noexcept            { return mutes.load(); }
    void setMutesWhileOpen (bool shouldMute) noexcept { mutes = shouldMute; }

    /** Audio thread: whether this block is to be silent. */
    bool isMuting() const noexcept                  { return isOpen() && mutes.load(); }

    static constexpr int readingsPerSecond = 25;

private:
    void run() override;
    void analyseWaitingSamples();

    std::atomic<int> openDisplays { 0 };
    std::atomic<int> referenceHz;
    std::atomic<bool> mutes;
    std::atomic<double> frequency { 0.0 };

    // Held by the analysis thread while it reads the FIFO and by prepare(); never by the audio thread.
    juce::CriticalSection analysisLock;
    juce::AbstractFifo fifo { 1 };
    std::vector<float> fifoSamples { 0.0f };
    PitchDetector detector;
    int roundsWithoutInput = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tuner)
};
