// The response loader on its own, feeding a real convolution from WAV files the test writes:
// the message thread's side (loadRequestedCabinet, requestReload) and the audio thread's side
// (requestCabinet, takeWaitingResponse) are called here in the order the threads would.
#include "Dsp/CabinetModel.h"
#include "ImpulseResponseFixtures.h"
#include "Responses/CabinetResponseLoader.h"

// The message thread's loader holds the mailbox for a moment while it leaves a response there;
// a test holds it for as long as it needs, to show that the audio thread never waits for it.
struct CabinetResponseLoaderTestAccess
{
    CabinetResponseLoader& loader;

    juce::SpinLock& irHandoffLock() { return loader.irHandoffLock; }

    // What the design's render thread does once it has found its cabinet playing.
    void leaveDesignedResponse (int cabIndex)
    {
        const auto taps = loader.getDesignedCabinet().responseFor (cabIndex);
        loader.leaveInMailbox (std::make_unique<CabinetResponse> (*taps, cabinetDesignSampleRate, 48000.0, 2),
                               CabinetResponseLoader::getDesignedResponsePath (cabIndex), false, cabIndex, true);
    }
};

namespace
{
constexpr double rate = 48000.0;
constexpr int studioIR = 7;   // the cabinet without a response file

class CabinetResponseLoaderAlone : public ScratchImpulseResponseFolder
{
protected:
    // Every cabinet's fixture has its own length, so the convolution tells which one it holds.
    static int lengthOf (int cabIndex) { return 64 + 32 * cabIndex; }

    void SetUp() override
    {
        ScratchImpulseResponseFolder::SetUp();

        for (const auto cabIndex : { 0, 1, 2, 4, 6 })
            writeWav (fileOf (cabIndex), makeTestResponse (2, lengthOf (cabIndex)));

        prepareAt (rate);
    }

    void prepareAt (double sampleRate)
    {
        convolution.prepare ({ sampleRate, 256, 2 });
        loader.prepare (sampleRate);
    }

    // The audio thread asks; the message thread reads; the audio thread takes.
    void changeTo (int cabIndex)
    {
        loader.requestCabinet (cabIndex);
        loader.loadRequestedCabinet();
        EXPECT_FALSE (loader.takeWaitingResponse (false, cabIndex));
    }

    void expectPlaying (int cabIndex)
    {
        EXPECT_TRUE (loader.isResponseActive());
        EXPECT_EQ (loader.getLoadedPath(), fileOf (cabIndex).getFullPathName());
        EXPECT_EQ (convolution.getCurrentIRSize(), lengthOf (cabIndex));
    }

    void expectNothingWaiting()
    {
        EXPECT_EQ (loader.getRequestedCabinet(), -1);
        EXPECT_FALSE (loader.isResponseWaiting());
    }

    CabinetConvolution convolution;
    CabinetResponseLoader loader { convolution };
};

TEST_F (CabinetResponseLoaderAlone, LoadNowPlaysAtOnceAndKeepsTheSameFileUnlessToldToReadItAgain)
{
    loader.loadNow (4);
    expectPlaying (4);
    expectNothingWaiting();

    // From here on, reading the file would fail: whether the response survives tells whether
    // the file was read again.
    ASSERT_TRUE (fileOf (4).replaceWithText ("overwritten after the first read"));

    loader.loadNow (4);
    expectPlaying (4);

    loader.loadNow (4, true);
    EXPECT_FALSE (loader.isResponseActive());
    EXPECT_TRUE (loader.getLoadedPath().isEmpty());
}

TEST_F (CabinetResponseLoaderAlone, ARequestedCabinetWaitsInTheMailboxUntilTheAudioThreadTakesIt)
{
    loader.loadNow (0);

    loader.requestCabinet (2);
    EXPECT_EQ (loader.getRequestedCabinet(), 2);
    EXPECT_FALSE (loader.isResponseWaiting());

    loader.loadRequestedCabinet();
    EXPECT_EQ (loader.getRequestedCabinet(), -1);
    EXPECT_TRUE (loader.isResponseWaiting());
    expectPlaying (0);

    EXPECT_FALSE (loader.takeWaitingResponse (false, 2));
    expectNothingWaiting();
    expectPlaying (2);

    // Nothing is left: another turn of either thread changes nothing.
    loader.loadRequestedCabinet();
    EXPECT_FALSE (loader.takeWaitingResponse (false, 2));
    expectNothingWaiting();
    expectPlaying (2);
}

TEST_F (CabinetResponseLoaderAlone, AHeldHandoffLockMakesTheHandOverWaitForALaterBlock)
{
    loader.loadNow (0);
    loader.requestCabinet (2);
    loader.loadRequestedCabinet();

    {
        const juce::SpinLock::ScopedLockType loaderHoldsTheMailbox (CabinetResponseLoaderTestAccess { loader }.irHandoffLock());
        EXPECT_FALSE (loader.takeWaitingResponse (false, 2));
    }

    EXPECT_TRUE (loader.isResponseWaiting());
    expectPlaying (0);

    EXPECT_FALSE (loader.takeWaitingResponse (false, 2));

    expectNothingWaiting();
    expectPlaying (2);
}

TEST_F (CabinetResponseLoaderAlone, ManyRequestsBeforeTheLoaderRunsReadOnlyTheLast)
{
    loader.loadNow (0);

    for (const auto cabIndex : { 1, 2, 4, 1, 6 })
        loader.requestCabinet (cabIndex);

    loader.loadRequestedCabinet();
    EXPECT_FALSE (loader.takeWaitingResponse (false, 6));

    expectNothingWaiting();
    expectPlaying (6);
}

TEST_F (CabinetResponseLoaderAlone, ACabinetWithoutAFileStopsTheConvolutionWhenTaken)
{
    loader.loadNow (0);
    loader.requestCabinet (studioIR);
    loader.loadRequestedCabinet();

    EXPECT_TRUE (loader.isResponseWaiting());
    expectPlaying (0);

    EXPECT_FALSE (loader.takeWaitingResponse (false, studioIR));
    expectNothingWaiting();
    EXPECT_FALSE (loader.isResponseActive());
    EXPECT_TRUE (loader.getLoadedPath().isEmpty());
}

TEST_F (CabinetResponseLoaderAlone, AFileThatIsRefusedLeavesNothingAndThePlayingResponseStays)
{
    loader.loadNow (0);
    ASSERT_TRUE (fileOf (2).replaceWithText ("RIFF, but only in spirit"));

    changeTo (2);

    expectNothingWaiting();
    expectPlaying (0);
}

TEST_F (CabinetResponseLoaderAlone, OfflineTheWaitingResponseIsRetiredWithoutPlaying)
{
    loader.loadNow (0);
    loader.requestCabinet (2);
    loader.loadRequestedCabinet();

    EXPECT_FALSE (loader.takeWaitingResponse (true, 2));

    expectNothingWaiting();
    expectPlaying (0);
}

// A response made for the rate before a new preparation is never played: the audio thread
// hands the cabinet back to the loader, which makes it again for the new rate.
TEST_F (CabinetResponseLoaderAlone, AResponseMadeBeforeARateChangeIsMadeAgainForTheNewRate)
{
    loader.loadNow (0);
    loader.requestCabinet (2);
    loader.loadRequestedCabinet();

    prepareAt (96000.0);

    EXPECT_TRUE (loader.takeWaitingResponse (false, 2));
    EXPECT_EQ (loader.getRequestedCabinet(), 2);
    EXPECT_FALSE (loader.isResponseWaiting());
    EXPECT_EQ (loader.getLoadedPath(), fileOf (0).getFullPathName());

    loader.loadRequestedCabinet();
    EXPECT_FALSE (loader.takeWaitingResponse (false, 2));
    expectNothingWaiting();
    EXPECT_EQ (loader.getLoadedPath(), fileOf (2).getFullPathName());
    EXPECT_EQ (convolution.getCurrentIRSize(), lengthOf (2) * 2);
}

TEST_F (CabinetResponseLoaderAlone, ReleaseEmptiesTheMailboxAndForgetsTheResponse)
{
    // A response waiting, and the no-file mark waiting.
    for (const auto cabIndex : { 2, studioIR })
    {
        SCOPED_TRACE (cabIndex);
        loader.loadNow (0);
        loader.requestCabinet (cabIndex);
        loader.loadRequestedCabinet();
        ASSERT_TRUE (loader.isResponseWaiting());

        loader.release();

        EXPECT_FALSE (loader.isResponseWaiting());
        EXPECT_FALSE (loader.isResponseActive());
        EXPECT_TRUE (loader.getLoadedPath().isEmpty());
        EXPECT_FALSE (loader.takeWaitingResponse (false, cabIndex));
        EXPECT_FALSE (loader.isResponseActive());
    }
}

TEST_F (CabinetResponseLoaderAlone, ReloadAsksForThePlayingCabinetUnlessAChangeIsWaiting)
{
    EXPECT_FALSE (loader.requestReload (-1)) << "nothing plays yet";
    EXPECT_EQ (loader.getRequestedCabinet(), -1);

    loader.loadNow (0);
    EXPECT_TRUE (loader.requestReload (0));
    EXPECT_EQ (loader.getRequestedCabinet(), 0);

    // The file changed since: the reload brings the new one.
    writeWav (fileOf (0), makeTestResponse (2, 150));
    loader.loadRequestedCabinet();
    EXPECT_FALSE (loader.takeWaitingResponse (false, 0));
    EXPECT_EQ (convolution.getCurrentIRSize(), 150);

    loader.requestCabinet (2);
    EXPECT_FALSE (loader.requestReload (0));
    EXPECT_EQ (loader.getRequestedCabinet(), 2);
}

// A design's render thread finds its cabinet playing, and the audio thread moves to another
// before the response reaches the mailbox: the other cabinet is read again, and the design
// never plays as it.
TEST_F (CabinetResponseLoaderAlone, ADesignLeftJustAfterItsCabinetWasChangedIsNotPlayed)
{
    loader.getDesignedCabinet().play ({ 2, CabinetDesign {} });
    loader.loadNow (2);
    EXPECT_EQ (loader.getLoadedPath(), CabinetResponseLoader::getDesignedResponsePath (2));

    loader.requestCabinet (4);
    loader.loadRequestedCabinet();
    CabinetResponseLoaderTestAccess { loader }.leaveDesignedResponse (2);

    EXPECT_TRUE (loader.takeWaitingResponse (false, 4)) << "the loader must read the cabinet that plays";
    EXPECT_EQ (loader.getLoadedPath(), CabinetResponseLoader::getDesignedResponsePath (2)) << "nothing was played";
    EXPECT_EQ (loader.getRequestedCabinet(), 4);

    loader.loadRequestedCabinet();
    EXPECT_FALSE (loader.takeWaitingResponse (false, 4));
    expectPlaying (4);
}
} // namespace
