// The CLAP's tail is how long its output rings after the input stops (the cabinet's response, or
// its voicing filters, plus the high-quality stage's latency while it runs), the host hears when
// it changes, and an idle instance may sleep: one that slept plays exactly like one that never did.
#include "BesideTheClap.h"
#include "ClapSettings.h"
#include "GateSignals.h"
#include "Responses/Cabinets.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
constexpr double rate = 48000.0;
constexpr std::uint32_t blockSize = 256;
constexpr int studioIR = 7;

std::vector<std::uint8_t> stateOf (const PellmoraAudioProcessor& processor)
{
    juce::MemoryBlock block;
    const_cast<PellmoraAudioProcessor&> (processor).getStateInformation (block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

/** The settings of a session: a voice, a cabinet, the amp quality and the gate. */
struct Session
{
    const char* name;
    int cab;
    AmpQuality quality;
    NoiseGateSetting gate;
};

/** The processor itself, set up as the session and prepared as the CLAP's host prepares it. */
struct Reference
{
    explicit Reference (const Session& session)
    {
        setPlainValue (processor, "amp_model", 2.0f);
        setPlainValue (processor, "gain", 8.0f);
        setPlainValue (processor, "cab", (float) session.cab);
        processor.setAmpQuality (session.quality);
        processor.setNoiseGate (session.gate);
        processor.setRateAndBufferSizeDetails (rate, (int) blockSize);
        processor.prepareToPlay (rate, (int) blockSize);
    }

    PellmoraAudioProcessor processor;
};

std::uint32_t tailOf (const ClapTestHost& host)
{
    return host.getExtension<ClapAbi::PluginTail> (ClapAbi::tailExtensionId).get (&host.getPlugin());
}

/** A host's stereo blocks of one signal, played through an instance block by block. */
struct Player
{
    ClapTestHost& host;
    std::vector<std::int32_t> answers;

    std::vector<std::vector<float>> play (const juce::AudioBuffer<float>& signal)
    {
        std::vector<std::vector<float>> output (2, std::vector<float> ((size_t) signal.getNumSamples()));

        for (int channel = 0; channel < 2; ++channel)
            std::copy_n (signal.getReadPointer (channel), signal.getNumSamples(), output[(size_t) channel].begin());

        for (int start = 0; start + (int) blockSize <= signal.getNumSamples(); start += (int) blockSize)
        {
            std::vector<float*> block { output[0].data() + start, output[1].data() + start };
            answers.push_back (host.process (block, block, blockSize));
        }

        return output;
    }
};

juce::AudioBuffer<float> silence (double seconds)
{
    juce::AudioBuffer<float> buffer (2, (int) (seconds * rate) / (int) blockSize * (int) blockSize);
    buffer.clear();
    return buffer;
}

juce::AudioBuffer<float> phrase()
{
    auto pluck = makePluck (2, rate, 1.0, -12.0f, 30.0f, 82.4);
    pluck.applyGainRamp (0, pluck.getNumSamples() - 480, 480, 1.0f, 0.0f);
    pluck.applyGainRamp (1, pluck.getNumSamples() - 480, 480, 1.0f, 0.0f);
    return pluck;
}
}

//==============================================================================
class TailOfEveryCabinet : public BesideTheClap, public ::testing::WithParamInterface<int> {};

TEST_P (TailOfEveryCabinet, IsTheRingThatThePlayingCabinetHas)
{
    const Reference reference ({ "", GetParam(), AmpQuality::standard, NoiseGateSetting::off });
    const auto expected = reference.processor.getRingingTailSamples();

    if (GetParam() == studioIR)
    {
        ASSERT_FALSE (reference.processor.isImpulseResponseActive());
        EXPECT_GT (expected, (int) (0.001 * rate));
        EXPECT_LT (expected, (int) (0.1 * rate));
    }
    else
    {
        ASSERT_TRUE (reference.processor.isImpulseResponseActive()) << "no response beside the .clap";
        EXPECT_EQ (expected, reference.processor.getConvolution().getCurrentIRSize());
    }

    // JUCE's formats keep answering what they always did.
    EXPECT_EQ (reference.processor.getTailLengthSeconds(), 0.0);

    const ClapModule module;
    ClapTestHost host (module);
    host.flush ({ { host.getParameterId ("Cab"), (double) GetParam() } });
    ASSERT_TRUE (host.activate (rate, blockSize));
    EXPECT_EQ (tailOf (host), (std::uint32_t) expected);

    std::printf ("%s: tail %u samples at 48 kHz (%.1f ms)\n", getCabinetNames()[GetParam()].toRawUTF8(),
                 tailOf (host), 1000.0 * tailOf (host) / rate);
}

INSTANTIATE_TEST_SUITE_P (Cabinets, TailOfEveryCabinet, ::testing::Range (0, 8));

TEST_F (BesideTheClap, TailAddsTheHighQualityStagesLatencyWhileItRuns)
{
    const Reference standard ({ "", 5, AmpQuality::standard, NoiseGateSetting::off });
    const Reference high ({ "", 5, AmpQuality::high, NoiseGateSetting::off });
    ASSERT_GT (high.processor.getLatencySamples(), 0);

    const ClapModule module;
    ClapTestHost host (module);
    ASSERT_TRUE (host.loadState (stateOf (high.processor)));
    ASSERT_TRUE (host.activate (rate, blockSize));

    EXPECT_EQ (tailOf (host), (std::uint32_t) (standard.processor.getRingingTailSamples() + high.processor.getLatencySamples()));
}

TEST_F (BesideTheClap, TheHostHearsOnItsMainThreadWhenTheTailChanges)
{
    const ClapModule module;
    ClapTestHost host (module);
    const auto& plugin = host.getPlugin();
    // Offline, the cabinet's response is read within the block that chooses it.
    ASSERT_TRUE (host.getExtension<ClapAbi::PluginRender> (ClapAbi::renderExtensionId).set (&plugin, ClapAbi::renderOffline));
    host.flush ({ { host.getParameterId ("Cab"), (double) studioIR } });
    ASSERT_TRUE (host.activate (rate, blockSize));
    host.pumpEvents (20);

    const auto voicingTail = tailOf (host);
    const auto heardBefore = host.tailChanges;

    std::vector<float> left (blockSize, 0.0f), right (blockSize, 0.0f);
    host.process ({ left.data(), right.data() }, { left.data(), right.data() }, blockSize, { { host.getParameterId ("Cab"), 5.0 } });
    EXPECT_NE (tailOf (host), voicingTail);

    host.pumpEvents (50);
    EXPECT_EQ (host.tailChanges, heardBefore + 1);
    EXPECT_FALSE (host.wrongThreadCall);

    // The same cabinet again changes nothing and tells the host nothing.
    host.process ({ left.data(), right.data() }, { left.data(), right.data() }, blockSize, { { host.getParameterId ("Cab"), 5.0 } });
    host.pumpEvents (50);
    EXPECT_EQ (host.tailChanges, heardBefore + 1);
}

//==============================================================================
class SleepingSession : public BesideTheClap, public ::testing::WithParamInterface<Session> {};

// Two instances play a phrase and then silence. One is put to sleep as soon as it says it may
// be (stop_processing, no more blocks), and woken when the next phrase comes (start_processing);
// the other goes on being fed silence all that time. Both play the next phrase to the sample.
TEST_P (SleepingSession, AnInstancePutToSleepAndWokenPlaysExactlyLikeOneThatNeverSlept)
{
    const Reference reference (GetParam());
    const auto state = stateOf (reference.processor);

    const ClapModule module;
    ClapTestHost sleeper (module), stayingAwake (module);

    for (auto* host : { &sleeper, &stayingAwake })
    {
        ASSERT_TRUE (host->loadState (state));
        ASSERT_TRUE (host->activate (rate, blockSize));
    }

    const auto tail = tailOf (sleeper);
    ASSERT_GT (tail, 0u);

    Player sleeping { sleeper, {} }, awake { stayingAwake, {} };
    sleeping.play (phrase());
    awake.play (phrase());

    for (const auto answer : sleeping.answers)
        ASSERT_EQ (answer, ClapAbi::processContinue) << "it may not sleep while it plays";

    // Silence, a block at a time, until the instance says it may sleep.
    sleeping.answers.clear();
    const auto oneBlock = silence ((double) blockSize / rate);
    std::size_t blocksUntilSleep = 0;

    const auto saysItMaySleep = [&] { return ! sleeping.answers.empty() && sleeping.answers.back() == ClapAbi::processSleep; };

    while (blocksUntilSleep * blockSize < tail + (std::uint32_t) rate && ! saysItMaySleep())
    {
        sleeping.play (oneBlock);
        awake.play (oneBlock);
        ++blocksUntilSleep;
    }

    ASSERT_EQ (sleeping.answers.back(), ClapAbi::processSleep) << "never ready to sleep";
    const auto silentSamples = blocksUntilSleep * blockSize;
    EXPECT_GT (silentSamples, tail) << "ready to sleep before the tail had rung out";
    EXPECT_LT (silentSamples, tail + (std::uint32_t) (0.25 * rate)) << "long after the tail was silent";
    std::printf ("%s: tail %u samples; ready to sleep after %zu samples of silence\n", GetParam().name, tail, silentSamples);

    sleeper.stopProcessing();

    // Meanwhile the other one is fed three seconds of silence, and plays nothing but silence.
    const auto whileAsleep = awake.play (silence (3.0));

    for (const auto& channel : whileAsleep)
        ASSERT_TRUE (std::all_of (channel.begin(), channel.end(), [] (float sample) { return sample == 0.0f; }))
            << "the sleeping instance would have missed some sound";

    ASSERT_TRUE (sleeper.startProcessing());
    sleeping.answers.clear();
    awake.answers.clear();
    const auto woken = sleeping.play (phrase());
    const auto neverSlept = awake.play (phrase());

    EXPECT_EQ (woken, neverSlept);
    EXPECT_EQ (sleeping.answers, awake.answers);
    EXPECT_EQ (sleeping.answers.front(), ClapAbi::processContinue);
}

INSTANTIATE_TEST_SUITE_P (Sessions, SleepingSession,
                          ::testing::Values (Session { "4x12 V30", 5, AmpQuality::standard, NoiseGateSetting::off },
                                             Session { "Studio IR with the heavy gate", studioIR, AmpQuality::standard, NoiseGateSetting::heavy },
                                             Session { "1x12 Vintage in high quality", 0, AmpQuality::high, NoiseGateSetting::medium }),
                          [] (const auto& session) { return juce::String (session.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString(); });
