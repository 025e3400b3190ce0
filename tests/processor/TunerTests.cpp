// The tuner inside the processor: what it hears, what it silences, and what it saves. Its two
// settings are saved beside the parameters only when they differ from 440 Hz and "mute while
// tuning"; with the tuner closed the sound is what it always was, sample for sample.

#include "ParameterValues.h"
#include "RenderFixtures.h"
#include "SavedStateBlocks.h"

#include "Dsp/MusicalNote.h"
#include "Tuner/TunerSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
constexpr double pi = 3.14159265358979323846;

/** The processor's output for the signal, block by block; between blocks, whatever the test
    does to the tuner. */
juce::AudioBuffer<float> play (PellmoraAudioProcessor& processor, const juce::AudioBuffer<float>& signal, int blockSize,
                               const std::function<void (int block)>& betweenBlocks = {})
{
    // Works on a copy, so one signal can be played through several processors and the results
    // compared.
    auto output = signal;
    juce::MidiBuffer midi;

    for (int start = 0, block = 0; start < output.getNumSamples(); start += blockSize, ++block)
    {
        // Runs before each block, the first included, so a change made for block 10 takes effect
        // exactly at sample 10 * blockSize.
        if (betweenBlocks)
            betweenBlocks (block);

        // The last block may be shorter: 3840 samples in blocks of 333 make 11 full ones and a
        // rest of 177.
        const auto count = juce::jmin (blockSize, output.getNumSamples() - start);
        // This buffer only points into output, so processBlock writes its result straight into the
        // right place and nothing is copied back.
        juce::AudioBuffer<float> piece (output.getArrayOfWritePointers(), output.getNumChannels(), start, count);
        processor.processBlock (piece, midi);
    }

    return output;
}

// Compares exactly, without a tolerance, from the given sample to the end. The sizes come from the
// first buffer, so the second must be at least as large.
bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0)
{
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = from; i < a.getNumSamples(); ++i)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return false;

    return true;
}

// The largest absolute sample over all channels; exactly 0 means true silence, not just a very
// quiet signal.
float peakOf (const juce::AudioBuffer<float>& buffer, int from, int count)
{
    float peak = 0.0f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        peak = std::max (peak, buffer.getMagnitude (channel, from, count));

    return peak;
}

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

class TunerInTheProcessor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both instances get the same settings and preparation, so a difference in their output
        // can come only from what a test does to the tuner.
        for (auto* processor : { &untouched, &tuned })
        {
            setPlainValue (*processor, "cab", 7.0f);   // the voicing filters: no file to wait for
            setPlainValue (*processor, "amp_model", 1.0f);
            processor->prepareToPlay (sampleRate, blockSize);
        }
    }

    PellmoraAudioProcessor untouched, tuned;
    // 40 blocks of 256 are 10240 samples, enough to open and close the tuner in the middle and
    // still have sound to compare afterwards.
    const juce::AudioBuffer<float> signal = makeTestSignal (2, blockSize * 40);
};

TEST_F (TunerInTheProcessor, ClosedAgainOrOpenWithoutTheMuteLeavesTheSoundSampleForSample)
{
    const auto reference = play (untouched, signal, blockSize);

    tuned.getTuner().open();
    tuned.getTuner().close();
    EXPECT_TRUE (sameSamples (play (tuned, signal, blockSize), reference)) << "opened and closed before playing";

    // A new instance is needed because tuned has already played the signal once, while the
    // reference was made by a processor that had played nothing before.
    PellmoraAudioProcessor listening;
    setPlainValue (listening, "cab", 7.0f);
    setPlainValue (listening, "amp_model", 1.0f);
    listening.prepareToPlay (sampleRate, blockSize);
    listening.setTunerMutes (false);
    listening.getTuner().open();
    EXPECT_TRUE (sameSamples (play (listening, signal, blockSize), reference)) << "open, not muting";
    listening.getTuner().close();
}

TEST_F (TunerInTheProcessor, MutesWhileOpenAndLetsTheSoundThroughAtOnceWhenClosed)
{
    // In samples, the tuner opens at 2560 and closes at 6400.
    constexpr int openAt = 10, closeAt = 25;
    const auto reference = play (untouched, signal, blockSize);
    const auto output = play (tuned, signal, blockSize, [this] (int block)
    {
        if (block == openAt)
            tuned.getTuner().open();

        if (block == closeAt)
            tuned.getTuner().close();
    });

    // 48000 * 0.003 is 144 samples, so a fade ends within the 256-sample block in which it starts.
    const auto fade = juce::roundToInt (sampleRate * 0.003);

    // Up to the block that opens it, untouched; then a fade, and silence until it closes.
    EXPECT_GT (peakOf (output, openAt * blockSize, 16), 0.0f);
    // Silence is expected from sample 2704 up to 6400, which is 3696 samples: the 15 muted blocks
    // less the fade out.
    EXPECT_EQ (peakOf (output, openAt * blockSize + fade, (closeAt - openAt) * blockSize - fade), 0.0f);

    // From the first block after closing, the sound as it would have been, after a 3 ms fade in.
    EXPECT_TRUE (sameSamples (output, reference, closeAt * blockSize + fade));
    // Some sound must already come through during the fade in; a mute that lingered would leave
    // this stretch at 0.
    EXPECT_GT (peakOf (output, closeAt * blockSize, fade), 0.0f);

    // sameSamples always runs to the end of the buffer, so the part before the tuner opens is
    // compared here by hand.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < openAt * blockSize; ++i)
            ASSERT_EQ (output.getSample (channel, i), reference.getSample (channel, i));
}

TEST_F (TunerInTheProcessor, MutesABypassedInstanceToo)
{
    setPlainValue (tuned, "bypass", 1.0f);
    tuned.getTuner().open();
    const auto output = play (tuned, signal, blockSize);
    tuned.getTuner().close();

    // The first block is left out to give the fade room; the other 39 must be completely silent,
    // although bypass would otherwise let the input through.
    EXPECT_EQ (peakOf (output, blockSize, output.getNumSamples() - blockSize), 0.0f);
}

// The analysis thread reads 25 times a second, so the signal is fed at about the pace a host
// would play it: the FIFO never overflows and every window the detector sees is whole.
TEST_F (TunerInTheProcessor, ReadsTheNoteItHearsAtEveryBlockSize)
{
    for (const auto hostBlock : { 1, 333, 4096 })
    {
        SCOPED_TRACE ("blocks of " + std::to_string (hostBlock));
        PellmoraAudioProcessor processor;
        // The layout is set before prepareToPlay and matches the one-channel note buffer.
        processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } });
        processor.prepareToPlay (96000.0, hostBlock);
        processor.setTunerReference (442);
        processor.getTuner().open();

        // A2 at 442 Hz, 3 cents sharp.
        const auto frequency = 442.0 / 4.0 * std::pow (2.0, 3.0 / 1200.0);
        // The note is 442 / 4 = 110.5 Hz raised by 3 cents, about 110.69 Hz. Each round feeds 3840
        // samples, or 40 ms at 96 kHz; in blocks of 4096 that is one call shorter than the
        // prepared size.
        juce::AudioBuffer<float> note (1, 96000 / 25);
        juce::MidiBuffer midi;
        // Counts on through the rounds. One round holds about 4.4 periods, so starting again from
        // 0 would put a jump in the sine every 40 ms.
        int64_t sample = 0;

        for (int round = 0; round < 20; ++round)
        {
            for (int i = 0; i < note.getNumSamples(); ++i, ++sample)
                note.setSample (0, i, 0.3f * (float) std::sin (2.0 * pi * frequency * (double) sample / 96000.0));

            play (processor, note, hostBlock);
            // Waits as long as the audio just fed would last, which gives the analysis thread its
            // turn; 20 rounds make 0.8 seconds of sound.
            std::this_thread::sleep_for (std::chrono::milliseconds (40));
        }

        // The reading is taken before close, which sets the frequency back to 0. The cents are
        // measured against the 442 Hz reference; against 440 the same note would be nearly 11
        // cents sharp.
        const auto heard = MusicalNote::nearestTo (processor.getTuner().getFrequency(), processor.getTuner().getReferenceHz());
        EXPECT_STREQ (heard.getName(), "A");
        EXPECT_EQ (heard.getOctave(), 2);
        EXPECT_NEAR (heard.cents, 3.0, 0.5);

        processor.getTuner().close();
        EXPECT_EQ (processor.getTuner().getFrequency(), 0.0) << "a closed tuner hears nothing";
    }
}

//==============================================================================
TEST (TunerState, BothSettingsRoundTripIntoAFreshInstanceAsTheirOwnProperties)
{
    PellmoraAudioProcessor source, restored;
    setPlainValue (source, "gain", 7.5f);
    source.setTunerReference (442);
    source.setTunerMutes (false);

    const auto saved = saveState (source);
    // Checks the stored spelling as well as the round trip, since a renamed property would still
    // pass the latter and yet lose the setting in existing sessions.
    EXPECT_TRUE (textOf (saved).contains ("tuner_a4=\"442\"")) << textOf (saved);
    EXPECT_TRUE (textOf (saved).contains ("tuner_mute=\"off\"")) << textOf (saved);

    restoreState (restored, saved);
    EXPECT_EQ (restored.getTuner().getReferenceHz(), 442);
    EXPECT_FALSE (restored.getTuner().mutesWhileOpen());
    EXPECT_FLOAT_EQ (plainValue (restored, "gain"), 7.5f);
    // Saving again must give the same bytes, tuner properties included.
    EXPECT_EQ (saveState (restored), saved);
}

TEST (TunerState, AnOldSessionOrAnUnusableValueRestoresAt440AndMuting)
{
    PellmoraAudioProcessor beforeThereWasATuner;
    // With both tuner settings at their defaults, neither property is written, so this block looks
    // like one saved without them.
    const auto oldSession = saveState (beforeThereWasATuner);

    // 414 and 467 lie just outside the accepted 415 to 466, and 442.5 is within it but not a whole
    // number. Each row sets one property and leaves out the other, so both must come back as
    // defaults.
    const std::pair<const char*, const char*> unusable[] {
        { "tuner_a4", "414" }, { "tuner_a4", "467" }, { "tuner_a4", "442.5" }, { "tuner_a4", "A" },
        { "tuner_a4", "-440" }, { "tuner_mute", "maybe" },
    };

    PellmoraAudioProcessor processor;
    // Starting from 466 and not muting shows that a missing property resets its setting, and does
    // not merely leave it as it was.
    processor.setTunerReference (466);
    processor.setTunerMutes (false);
    restoreState (processor, oldSession);
    EXPECT_EQ (processor.getTuner().getReferenceHz(), 440);
    EXPECT_TRUE (processor.getTuner().mutesWhileOpen());
    EXPECT_EQ (saveState (processor), oldSession);

    for (const auto& [property, text] : unusable)
    {
        // Set anew for each row, because the previous restore has already put both settings back
        // to their defaults.
        processor.setTunerReference (466);
        processor.setTunerMutes (false);
        restoreState (processor, stateWithRootProperty (property, text));
        EXPECT_EQ (processor.getTuner().getReferenceHz(), 440) << property << "=" << text;
        EXPECT_TRUE (processor.getTuner().mutesWhileOpen()) << property << "=" << text;
    }
}

TEST (TunerState, TheReferenceStaysWithin415And466)
{
    PellmoraAudioProcessor processor;

    // The setter moves a value to the nearest limit, 400 to 415 and 500 to 466. Restoring works
    // differently: a stored 414 gives 440, not 415.
    for (const auto& [asked, kept] : { std::pair { 400, 415 }, { 415, 415 }, { 466, 466 }, { 500, 466 } })
    {
        processor.setTunerReference (asked);
        EXPECT_EQ (processor.getTuner().getReferenceHz(), kept);
    }

    // The limit itself is a valid stored value, so the range check on restoring has to include it.
    restoreState (processor, stateWithRootProperty ("tuner_a4", "415"));
    EXPECT_EQ (processor.getTuner().getReferenceHz(), 415);
}
} // namespace
