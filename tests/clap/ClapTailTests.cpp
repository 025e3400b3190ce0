// The CLAP's tail is how long its output rings after the input stops (the cabinet's response, or
// its voicing filters, plus the high-quality stage's latency while it runs), the host hears when
// it changes, and an idle instance may sleep: one that slept plays exactly like one that never did.
#include "BesideTheClap.h"
#include "ClapSettings.h"
#include "GateSignals.h"
#include "Responses/Cabinets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
constexpr double rate = 48000.0;
// Not a multiple of the gate's 16-sample pieces nor of the convolution's 128-sample partitions, so
// that silence fed to an instance at rest would move a stage that did not hold still.
constexpr std::uint32_t blockSize = 200;
constexpr int studioIR = 7;

// Everything in the chain comes to rest within this much silence after its tail: the gate's gain
// falls to -120 dB in 1.4 s, a compressor envelope takes about 2 s to become too small for a float.
constexpr double longestRest = 3.0;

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

using StereoSignal = std::vector<std::vector<float>>;

/** A host's stereo blocks of one signal, each handed to play (left, right) in place; the
    signal as it comes out. */
template <typename PlayBlock>
StereoSignal playInBlocks (const juce::AudioBuffer<float>& signal, PlayBlock&& play)
{
    StereoSignal output (2, std::vector<float> ((size_t) signal.getNumSamples()));

    for (int channel = 0; channel < 2; ++channel)
        std::copy_n (signal.getReadPointer (channel), signal.getNumSamples(), output[(size_t) channel].begin());

    for (int start = 0; start + (int) blockSize <= signal.getNumSamples(); start += (int) blockSize)
        play (output[0].data() + start, output[1].data() + start);

    return output;
}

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

    /** Every block straight through the processor: nothing ever stops or resets it. */
    StereoSignal play (const juce::AudioBuffer<float>& signal)
    {
        return playInBlocks (signal, [this] (float* left, float* right)
        {
            float* channels[] { left, right };
            juce::AudioBuffer<float> block (channels, 2, (int) blockSize);
            juce::MidiBuffer midi;
            processor.processBlock (block, midi);
        });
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

    StereoSignal play (const juce::AudioBuffer<float>& signal)
    {
        return playInBlocks (signal, [this] (float* left, float* right)
        {
            answers.push_back (host.process ({ left, right }, { left, right }, blockSize));
        });
    }
};

float largestDifference (const StereoSignal& a, const StereoSignal& b)
{
    auto largest = 0.0f;

    for (size_t channel = 0; channel < a.size(); ++channel)
        for (size_t i = 0; i < a[channel].size(); ++i)
            largest = juce::jmax (largest, std::abs (a[channel][i] - b[channel][i]));

    return largest;
}

/** At least that long, in whole blocks. */
juce::AudioBuffer<float> silence (double seconds)
{
    const auto blocks = (int) std::ceil (seconds * rate / blockSize - 1.0e-9);
    juce::AudioBuffer<float> buffer (2, blocks * (int) blockSize);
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

// A cabinet chosen in the silence has its response read on the main thread and handed over by a
// later block, which fades to it: an instance that slept before that would take it only with the
// next phrase, fading under the notes. It keeps saying "continue" until the new response plays.
TEST_F (BesideTheClap, ACabinetChosenInTheSilenceIsTakenBeforeTheInstanceSleeps)
{
    const Reference vintage ({ "", 0, AmpQuality::standard, NoiseGateSetting::off });
    ASSERT_TRUE (vintage.processor.isImpulseResponseActive()) << "no response beside the .clap";

    const ClapModule module;
    ClapTestHost host (module);
    host.flush ({ { host.getParameterId ("Cab"), 5.0 } });
    ASSERT_TRUE (host.activate (rate, blockSize));

    std::vector<float> left (blockSize, 0.0f), right (blockSize, 0.0f);
    const auto playSilence = [&] (const ParameterChanges& changes = {})
    {
        return host.process ({ left.data(), right.data() }, { left.data(), right.data() }, blockSize, changes);
    };

    ASSERT_EQ (playSilence(), ClapAbi::processSleep) << "an instance that has heard nothing is at rest";
    EXPECT_EQ (playSilence ({ { host.getParameterId ("Cab"), 0.0 } }), ClapAbi::processContinue);

    int blocks = 0;

    for (; blocks < 400 && playSilence() != ClapAbi::processSleep; ++blocks)
        host.pumpEvents (5);

    ASSERT_LT (blocks, 400) << "never ready to sleep";
    EXPECT_GE (blocks * (int) blockSize, (int) (0.05 * rate)) << "asleep before the fade to the new response was over";
    EXPECT_EQ (tailOf (host), (std::uint32_t) vintage.processor.getRingingTailSamples()) << "asleep before the new response played";
}

//==============================================================================
/** A session, and how long past its first "sleep" the instance that stays awake goes on being fed
    silence before the next phrase: none, a short pause, and long after everything has died away. */
struct Sleep
{
    Session session;
    double secondsPastSleep;
};

void PrintTo (const Sleep& sleep, std::ostream* out) { *out << sleep.session.name << ", " << sleep.secondsPastSleep << " s"; }

class SleepingSession : public BesideTheClap, public ::testing::WithParamInterface<Sleep> {};

// Two instances play a phrase and then silence. One is put to sleep as soon as it says it may
// be (stop_processing, no more blocks), and woken when the next phrase comes (start_processing);
// the other goes on being fed silence all that time, and so is the processor itself, outside any
// CLAP, which nothing ever stops or resets. All three play the next phrase to the sample.
// The short sleeps are the ones that show an instance saying "sleep" while something in it was
// still settling (the gate's gain falling, the compressor's envelope, the filters' memory): a
// wake that cleared it all then sounded different from the processor that heard the silence.
TEST_P (SleepingSession, AnInstancePutToSleepAndWokenPlaysExactlyLikeOneThatNeverSlept)
{
    const auto& session = GetParam().session;
    Reference straight (session);
    const auto state = stateOf (straight.processor);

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
    const auto playToAll = [&] (const juce::AudioBuffer<float>& signal)
    {
        sleeping.play (signal);
        awake.play (signal);
        straight.play (signal);
    };

    playToAll (phrase());

    for (const auto answer : sleeping.answers)
        ASSERT_EQ (answer, ClapAbi::processContinue) << "it may not sleep while it plays";

    // Silence, a block at a time, until the instance says it may sleep.
    sleeping.answers.clear();
    const auto oneBlock = silence ((double) blockSize / rate);
    std::size_t blocksUntilSleep = 0;

    const auto saysItMaySleep = [&] { return ! sleeping.answers.empty() && sleeping.answers.back() == ClapAbi::processSleep; };

    while (blocksUntilSleep * blockSize < tail + (std::uint32_t) (longestRest * rate) && ! saysItMaySleep())
    {
        playToAll (oneBlock);
        ++blocksUntilSleep;
    }

    ASSERT_EQ (sleeping.answers.back(), ClapAbi::processSleep) << "never ready to sleep";
    const auto silentSamples = blocksUntilSleep * blockSize;
    EXPECT_GT (silentSamples, tail) << "ready to sleep before the tail had rung out";
    std::printf ("%s: tail %u samples; ready to sleep after %zu samples of silence (%.2f s)\n",
                 session.name, tail, silentSamples, (double) silentSamples / rate);

    sleeper.stopProcessing();

    // Meanwhile the others are fed silence, and play nothing but silence.
    if (GetParam().secondsPastSleep > 0.0)
    {
        const auto whileAsleep = awake.play (silence (GetParam().secondsPastSleep));
        straight.play (silence (GetParam().secondsPastSleep));

        for (const auto& channel : whileAsleep)
            ASSERT_TRUE (std::all_of (channel.begin(), channel.end(), [] (float sample) { return sample == 0.0f; }))
                << "the sleeping instance would have missed some sound";
    }

    ASSERT_TRUE (sleeper.startProcessing());
    sleeping.answers.clear();
    awake.answers.clear();
    const auto woken = sleeping.play (phrase());
    const auto neverSlept = awake.play (phrase());
    const auto neverStopped = straight.play (phrase());

    std::printf ("largest difference from the processor that was never stopped: %g woken, %g kept awake\n",
                 (double) largestDifference (woken, neverStopped), (double) largestDifference (neverSlept, neverStopped));
    EXPECT_EQ (woken, neverStopped);
    EXPECT_EQ (neverSlept, neverStopped);
    EXPECT_EQ (sleeping.answers, awake.answers);
    EXPECT_EQ (sleeping.answers.front(), ClapAbi::processContinue);
}

constexpr Session sessions[] {
    { "4x12 V30", 5, AmpQuality::standard, NoiseGateSetting::off },
    { "4x12 V30 with the heavy gate", 5, AmpQuality::standard, NoiseGateSetting::heavy },
    { "Studio IR with the heavy gate", studioIR, AmpQuality::standard, NoiseGateSetting::heavy },
    { "1x12 Vintage in high quality", 0, AmpQuality::high, NoiseGateSetting::medium },
};

std::vector<Sleep> everySleep()
{
    std::vector<Sleep> sleeps;

    for (const auto& session : sessions)
        for (const auto seconds : { 0.0, 0.02, 0.2, 3.0 })
            sleeps.push_back ({ session, seconds });

    return sleeps;
}

INSTANTIATE_TEST_SUITE_P (Sessions, SleepingSession, ::testing::ValuesIn (everySleep()),
                          [] (const auto& sleep)
                          {
                              return juce::String (sleep.param.session.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString()
                                   + "After" + std::to_string (juce::roundToInt (sleep.param.secondsPastSleep * 1000.0)) + "ms";
                          });
