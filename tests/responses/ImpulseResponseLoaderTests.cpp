#include "ImpulseResponseFixtures.h"
#include "ParameterValues.h"
#include "ProcessorTestAccess.h"
#include "NonRegularFiles.h"

#include <cmath>
#include <complex>

namespace
{
// The test's main thread is the message thread: the loader runs here, at the moment a test
// chooses, through handleUpdateNowIfNeeded; the blocks are processed here too.
class ImpulseResponseLoader : public ScratchImpulseResponseFolder
{
protected:
    static constexpr int blockSize = 256;

    // Every cabinet's fixture has its own length, so the convolution tells which one it holds.
    static int lengthOf (int cabIndex) { return 64 + 32 * cabIndex; }

    void SetUp() override
    {
        ScratchImpulseResponseFolder::SetUp();

        for (const auto cabIndex : { 0, 1, 2, 4, 6 })
            writeWav (fileOf (cabIndex), makeTestResponse (2, lengthOf (cabIndex)));
    }

    void selectCabinet (int cabIndex)
    {
        setPlainValue (processor, "cab", (float) cabIndex);
    }

    void prepareWithCabinet (int cabIndex, double sampleRate = 48000.0)
    {
        selectCabinet (cabIndex);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void processOneBlock()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    void runLoader()
    {
        access.forwardAudioThreadRequests();
        processor.handleUpdateNowIfNeeded();
    }

    // The convolution builds a new engine on its own thread and installs it inside a later
    // block; keep processing blocks until the installed response has the expected length.
    ::testing::AssertionResult convolutionSwitchesTo (int irSize)
    {
        const auto giveUpAt = juce::Time::getMillisecondCounterHiRes() + 20000.0;

        while (juce::Time::getMillisecondCounterHiRes() < giveUpAt)
        {
            processOneBlock();

            if (processor.getConvolution().getCurrentIRSize() == irSize)
                return ::testing::AssertionSuccess();

            juce::Thread::yield();
        }

        return ::testing::AssertionFailure() << "the convolution still holds " << processor.getConvolution().getCurrentIRSize()
                                             << " samples instead of " << irSize;
    }

    void expectLoaded (int cabIndex)
    {
        EXPECT_TRUE (access.irLoaded());
        EXPECT_EQ (access.loadedIRPath(), fileOf (cabIndex).getFullPathName());
    }

    void expectMailboxEmpty()
    {
        EXPECT_FALSE (access.irReady().load());
        EXPECT_EQ (access.pendingIR(), nullptr);
        EXPECT_TRUE (access.pendingIRPath().isEmpty());
        EXPECT_FALSE (access.pendingIRIsEmpty());
    }

    // Prepared with cabinet 0, whose response is playing.
    void startWithCabinetZero()
    {
        prepareWithCabinet (0);
        ASSERT_TRUE (convolutionSwitchesTo (lengthOf (0)));
        expectLoaded (0);
    }

    PellmoraAudioProcessor processor;
    PellmoraAudioProcessorTestAccess access { processor };
};

TEST_F (ImpulseResponseLoader, PreparationInstallsTheResponseBeforeTheFirstBlock)
{
    prepareWithCabinet (4);

    expectLoaded (4);
    EXPECT_EQ (processor.getConvolution().getCurrentIRSize(), lengthOf (4));
}

TEST_F (ImpulseResponseLoader, CabinetChangeTravelsThroughTheLoaderAndTheMailbox)
{
    startWithCabinetZero();

    selectCabinet (2);
    processOneBlock();

    EXPECT_EQ (access.pendingCabIndex().load(), 2);
    EXPECT_TRUE (access.messageThreadWorkRequested());
    EXPECT_FALSE (access.irReady().load());
    expectLoaded (0);

    runLoader();

    EXPECT_EQ (access.pendingCabIndex().load(), -1);
    ASSERT_TRUE (access.irReady().load());
    ASSERT_NE (access.pendingIR(), nullptr);
    EXPECT_EQ (access.pendingIR()->engine->getResponseLength(), lengthOf (2));
    EXPECT_EQ (access.pendingIRPath(), fileOf (2).getFullPathName());

    processOneBlock();

    expectMailboxEmpty();
    expectLoaded (2);
    EXPECT_TRUE (convolutionSwitchesTo (lengthOf (2)));
}

TEST_F (ImpulseResponseLoader, ManyChangesBeforeTheLoaderRunsLoadOnlyTheLast)
{
    startWithCabinetZero();

    for (const auto cabIndex : { 1, 2, 4, 1, 6 })
    {
        selectCabinet (cabIndex);
        processOneBlock();
    }

    runLoader();

    EXPECT_FALSE (access.messageThreadWorkRequested());
    EXPECT_EQ (access.pendingCabIndex().load(), -1);
    ASSERT_NE (access.pendingIR(), nullptr);
    EXPECT_EQ (access.pendingIRPath(), fileOf (6).getFullPathName());

    processOneBlock();
    runLoader();   // nothing is left to load

    expectMailboxEmpty();
    expectLoaded (6);
    EXPECT_TRUE (convolutionSwitchesTo (lengthOf (6)));
}

TEST_F (ImpulseResponseLoader, HeldHandoffLockMakesTheHandOverWaitForALaterBlock)
{
    startWithCabinetZero();
    selectCabinet (2);
    processOneBlock();
    runLoader();

    {
        const juce::SpinLock::ScopedLockType loaderHoldsTheMailbox (access.irHandoffLock());
        processOneBlock();
    }

    EXPECT_TRUE (access.irReady().load());
    EXPECT_NE (access.pendingIR(), nullptr);
    expectLoaded (0);

    processOneBlock();

    expectMailboxEmpty();
    expectLoaded (2);
}

TEST_F (ImpulseResponseLoader, StudioIrSwitchesTheConvolutionOff)
{
    startWithCabinetZero();
    selectCabinet (7);
    processOneBlock();
    runLoader();

    EXPECT_TRUE (access.irReady().load());
    EXPECT_TRUE (access.pendingIRIsEmpty());
    EXPECT_EQ (access.pendingIR(), nullptr);
    expectLoaded (0);

    processOneBlock();

    expectMailboxEmpty();
    EXPECT_FALSE (access.irLoaded());
    EXPECT_TRUE (access.loadedIRPath().isEmpty());
}

TEST_F (ImpulseResponseLoader, CorruptFileKeepsThePreviousResponse)
{
    startWithCabinetZero();
    ASSERT_TRUE (fileOf (2).replaceWithText ("RIFF, but only in spirit"));

    selectCabinet (2);
    processOneBlock();
    runLoader();

    expectMailboxEmpty();

    processOneBlock();

    expectLoaded (0);
    EXPECT_EQ (access.lastCabIndex().load(), 2);
    EXPECT_EQ (processor.getConvolution().getCurrentIRSize(), lengthOf (0));
}

TEST_F (ImpulseResponseLoader, ReleaseEmptiesAWaitingMailboxAndForgetsTheResponse)
{
    // A response waiting, the no-file mark waiting, and a loader request that has not run.
    struct Case { int cabIndex; bool runLoaderFirst; };

    for (const auto [cabIndex, runLoaderFirst] : { Case { 2, true }, Case { 7, true }, Case { 4, false } })
    {
        SCOPED_TRACE (juce::String (cabIndex) + (runLoaderFirst ? " after the loader" : " before the loader"));
        startWithCabinetZero();
        selectCabinet (cabIndex);
        processOneBlock();

        if (runLoaderFirst)
        {
            runLoader();
            ASSERT_TRUE (access.irReady().load());
        }

        processor.releaseResources();

        EXPECT_FALSE (access.messageThreadWorkRequested());
        expectMailboxEmpty();
        EXPECT_FALSE (access.irLoaded());
        EXPECT_TRUE (access.loadedIRPath().isEmpty());
        EXPECT_EQ (access.lastCabIndex().load(), -1);
    }
}

TEST_F (ImpulseResponseLoader, RestoringTheSameCabinetReloadsIt)
{
    startWithCabinetZero();

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    processOneBlock();

    EXPECT_EQ (access.pendingCabIndex().load(), 0);
    runLoader();
    EXPECT_EQ (access.pendingIRPath(), fileOf (0).getFullPathName());

    processOneBlock();

    expectMailboxEmpty();
    expectLoaded (0);
}

// The player edits the playing cabinet's response: puts a file in their own folder, changes it,
// damages it, removes it; each reload goes through the loader and the mailbox like a change.
TEST_F (ImpulseResponseLoader, ReloadTakesTheChangedFileThroughTheLoaderAndTheMailbox)
{
    const ScratchUserFolder player;
    ASSERT_TRUE (player.responses.createDirectory().wasOk());
    startWithCabinetZero();

    const auto reload = [this]
    {
        processor.reloadImpulseResponse();
        EXPECT_EQ (access.pendingCabIndex().load(), 0);
        runLoader();
        processOneBlock();
        expectMailboxEmpty();
    };

    const struct { const char* step; int length; } edits[] { { "added", 150 }, { "changed", 90 } };

    for (const auto& [step, length] : edits)
    {
        SCOPED_TRACE (step);
        writeWav (player.fileOf (0), makeTestResponse (2, length));
        reload();
        EXPECT_EQ (access.loadedIRPath(), player.fileOf (0).getFullPathName());
        EXPECT_TRUE (convolutionSwitchesTo (length));
    }

    // A damaged file of the player's is passed over, as if it were missing.
    ASSERT_TRUE (player.fileOf (0).replaceWithText ("RIFF, but only in spirit"));
    reload();
    expectLoaded (0);
    EXPECT_TRUE (convolutionSwitchesTo (lengthOf (0)));

    ASSERT_TRUE (player.fileOf (0).deleteFile());
    writeWav (player.fileOf (0), makeTestResponse (2, 150));
    reload();
    ASSERT_TRUE (player.fileOf (0).deleteFile());
    reload();
    expectLoaded (0);
    EXPECT_TRUE (convolutionSwitchesTo (lengthOf (0)));
}

// The player's folder holds a FIFO, a device or a folder under the cabinet's file name: the
// preparation and the loader pass it over without waiting for a writer or reading a byte, and
// the next folder's file plays, as if the player's were missing.
class NotARegularPlayersFileInTheProcessor : public ImpulseResponseLoader,
                                             public ::testing::WithParamInterface<NotARegularFileCase>
{
protected:
    static constexpr int openBack = 6;
};

TEST_P (NotARegularPlayersFileInTheProcessor, PreparationAndReloadPlayTheNextFoldersFile)
{
    const ScratchUserFolder player;
    ASSERT_NO_FATAL_FAILURE (makeInPlaceOf (player.fileOf (openBack), GetParam().kind));
    FifoRescue rescue (player.fileOf (openBack));

    prepareWithCabinet (openBack);
    expectLoaded (openBack);
    EXPECT_TRUE (convolutionSwitchesTo (lengthOf (openBack)));

    processor.reloadImpulseResponse();
    EXPECT_EQ (access.pendingCabIndex().load(), openBack);
    runLoader();
    processOneBlock();
    expectMailboxEmpty();
    expectLoaded (openBack);
    EXPECT_TRUE (convolutionSwitchesTo (lengthOf (openBack)));

    EXPECT_FALSE (rescue.writerWasNeeded()) << "the preparation or the loader waited for a writer";
}

INSTANTIATE_TEST_SUITE_P (PlayersFolder, NotARegularPlayersFileInTheProcessor, ::testing::ValuesIn (notARegularFileCases),
                          [] (const auto& instance) { return std::string (instance.param.name); });

TEST_F (ImpulseResponseLoader, ReloadLeavesACabinetChangeWaitingForTheLoaderAsItIs)
{
    startWithCabinetZero();
    selectCabinet (2);
    processOneBlock();

    processor.reloadImpulseResponse();

    EXPECT_EQ (access.pendingCabIndex().load(), 2);
    runLoader();
    processOneBlock();
    expectLoaded (2);
}

TEST_F (ImpulseResponseLoader, ReloadBeforeAnyPreparationWaitsForIt)
{
    processor.reloadImpulseResponse();

    EXPECT_EQ (access.pendingCabIndex().load(), -1);
    EXPECT_FALSE (access.messageThreadWorkRequested());
}

TEST_F (ImpulseResponseLoader, PreparationReadsTheFileOnlyWhenNothingIsLoaded)
{
    startWithCabinetZero();

    // From here on, reading the file would fail: whether the response survives a
    // preparation tells whether that preparation read the file.
    ASSERT_TRUE (fileOf (0).replaceWithText ("overwritten after the first read"));

    processor.prepareToPlay (48000.0, blockSize);

    expectLoaded (0);
    EXPECT_EQ (processor.getConvolution().getCurrentIRSize(), lengthOf (0));

    processor.releaseResources();
    processor.prepareToPlay (48000.0, blockSize);

    EXPECT_FALSE (access.irLoaded());
    EXPECT_TRUE (access.loadedIRPath().isEmpty());
    EXPECT_EQ (access.lastCabIndex().load(), 0);
}

//==============================================================================
// A single resonance at 1 kHz; it starts at full level, so the convolution trims none of it.
juce::AudioBuffer<float> makeResonance (double sampleRate)
{
    juce::AudioBuffer<float> response (1, 400);

    for (int i = 0; i < response.getNumSamples(); ++i)
        response.setSample (0, i, (float) (std::exp (-i / 60.0) * std::cos (juce::MathConstants<double>::twoPi * 1000.0 * i / sampleRate)));

    return response;
}

double magnitudeOf (const juce::AudioBuffer<float>& response, double sampleRate, double frequency)
{
    std::complex<double> sum;

    for (int i = 0; i < response.getNumSamples(); ++i)
        sum += (double) response.getSample (0, i) * std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency * i / sampleRate);

    return std::abs (sum);
}

class SampleRateChange : public ImpulseResponseLoader
{
protected:
    // Steady-state amplitude of a quiet sine after the whole chain; quiet, so that every amp
    // stage stays linear and the compressor stays below its threshold.
    double outputAmplitude (double frequency, double sampleRate)
    {
        const auto settle = (int) (0.2 * sampleRate), window = (int) (0.1 * sampleRate);   // whole periods
        juce::AudioBuffer<float> signal (2, settle + window);

        for (int i = 0; i < signal.getNumSamples(); ++i)
            for (int channel = 0; channel < 2; ++channel)
                signal.setSample (channel, i, (float) (1.0e-3 * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate)));

        juce::MidiBuffer midi;

        for (int start = 0; start < signal.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), 2, start,
                                            juce::jmin (blockSize, signal.getNumSamples() - start));
            processor.processBlock (block, midi);
        }

        return std::sqrt (2.0) * signal.getRMSLevel (0, settle, window);
    }

    // The convolution normalises the response's energy, so the levels are compared with the
    // level at the resonance rather than taken as they are.
    void expectShapeOfTheResponse (double sampleRate, double toleranceDb)
    {
        const auto reference = outputAmplitude (1000.0, sampleRate);

        for (const auto frequency : { 300.0, 2200.0, 5000.0 })
        {
            const auto measuredDb = juce::Decibels::gainToDecibels (outputAmplitude (frequency, sampleRate) / reference);
            const auto expectedDb = juce::Decibels::gainToDecibels (magnitudeOf (response, fileRate, frequency)
                                                                    / magnitudeOf (response, fileRate, 1000.0));
            EXPECT_NEAR (measuredDb, expectedDb, toleranceDb) << frequency << " Hz at " << sampleRate << " Hz";
        }
    }

    static constexpr double fileRate = 44100.0;
    const juce::AudioBuffer<float> response = makeResonance (fileRate);
};

TEST_F (SampleRateChange, ResponseKeepsItsShapeAtTheNewRate)
{
    writeWav (fileOf (0), response, fileRate);

    prepareWithCabinet (0, fileRate);
    ASSERT_TRUE (convolutionSwitchesTo (response.getNumSamples()));
    expectShapeOfTheResponse (fileRate, 0.1);

    processor.prepareToPlay (96000.0, blockSize);

    expectLoaded (0);
    EXPECT_EQ (processor.getConvolution().getCurrentIRSize(), juce::roundToInt (response.getNumSamples() * 96000.0 / fileRate));
    // The convolution resamples the response with JUCE's interpolating resampler, which costs a few
    // tenths of a decibel; a response left at its old rate would move the resonance to 2.2 kHz.
    expectShapeOfTheResponse (96000.0, 1.0);
}
} // namespace
