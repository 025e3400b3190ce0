// A cabinet of the player's design plays as the cabinet chosen when the designer opened: each
// change is rendered off the audio thread and faded to in 20 ms without a click, automation of
// "cab" still reaches the factory cabinets and the designed one, and ending the design brings the
// cabinet's file back.

#include "DesignedCabinetPlaying.h"
#include "ParameterValues.h"

#include "Responses/CabinetResponseLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <thread>
#include <chrono>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 120;                 // 50 ms is 20 blocks
constexpr int blocksPer50Ms = 20;
constexpr int designedCab = 1;                 // "2x12 Blue", the default cabinet

CabinetDesign atDistance (double distanceCm)
{
    CabinetDesign design;
    design.distanceCm = distanceCm;
    return design;
}

/** Plays the sine through the processor block by block; onBlock runs before each block. */
struct SinePlayer
{
    explicit SinePlayer (PellmoraAudioProcessor& processorToPlay) : processor (processorToPlay) {}

    PellmoraAudioProcessor& processor;
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
    juce::int64 position = 0;
    float previous = 0.0f;

    /** The largest step from one sample to the next over these blocks. */
    float play (int numBlocks, const std::function<void (int)>& onBlock = nullptr)
    {
        auto largestStep = 0.0f;

        for (int index = 0; index < numBlocks; ++index)
        {
            if (onBlock != nullptr)
                onBlock (index);

            fillWithSine (block, position, sampleRate);
            processor.processBlock (block, midi);
            position += blockSize;

            for (int i = 0; i < blockSize; ++i)
            {
                const auto sample = block.getSample (0, i);
                largestStep = std::max (largestStep, std::abs (sample - previous));
                previous = sample;
            }
        }

        return largestStep;
    }
};

void prepareWithDesign (PellmoraAudioProcessor& processor, const CabinetDesign& design)
{
    processor.useCabinetDesign (design);
    processor.prepareToPlay (sampleRate, blockSize);
}

float largestStepHeldAt (double distanceCm)
{
    PellmoraAudioProcessor processor;
    prepareWithDesign (processor, atDistance (distanceCm));
    SinePlayer player { processor };
    player.play (40);   // the amp's compressor settles
    return player.play (60);
}
} // namespace

//==============================================================================
// Moving the distance every 50 ms, as a hand on the slider does, adds no click: the largest
// step between samples stays within 1.5 times the largest with the distance held at either end.
TEST (DesignedCabinet, MovingTheDistanceEvery50MsDoesNotClick)
{
    const auto heldNear = largestStepHeldAt (1.0), heldFar = largestStepHeldAt (30.0);

    PellmoraAudioProcessor processor;
    prepareWithDesign (processor, atDistance (1.0));
    ASSERT_EQ (processor.getLoadedImpulseResponsePath(), CabinetResponseLoader::getDesignedResponsePath (designedCab));

    SinePlayer player { processor };
    player.play (40);

    // 1 to 30 cm and back, in 24 moves.
    constexpr int moves = 24;
    int handOvers = 0;

    const auto moving = player.play (moves * blocksPer50Ms + 2 * blocksPer50Ms, [&] (int index)
    {
        if (index % blocksPer50Ms != 0 || index / blocksPer50Ms >= moves)
            return;

        const auto move = index / blocksPer50Ms + 1;
        const auto phase = move <= moves / 2 ? move : moves - move;
        processor.useCabinetDesign (atDistance (1.0 + 29.0 * phase / (moves / 2.0)));
        handOvers += waitForDesignedResponse (processor) ? 1 : 0;
    });

    std::cout << "largest step: held at 1 cm " << heldNear << ", at 30 cm " << heldFar << ", moving " << moving
              << " (" << moving / std::max (heldNear, heldFar) << " times)" << std::endl;

    EXPECT_EQ (handOvers, moves);
    EXPECT_LE (moving, 1.5f * std::max (heldNear, heldFar));
    EXPECT_GT (moving, 0.5f * std::max (heldNear, heldFar));   // the sine was playing throughout
}

// A processor playing the sine through a design at 3 cm, whose move to 12 cm has just been
// taken by a block and is fading in.
class FadingDesign : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prepareWithDesign (processor, atDistance (3.0));
        player.play (4);
        letTheFirstRenderSettle();
        processor.useCabinetDesign (atDistance (12.0));
        ASSERT_TRUE (waitForDesignedResponse (processor));
        player.play (1);   // takes the response, and fades for its 120 samples
    }

    // The preparation renders the first design itself, while the design's thread renders it too;
    // on a slow machine (a sanitizer's build) the thread's copy can come after the preparation and
    // be faded to as well. It is given time to come and to be played out, so the fade the tests
    // count is the one of the move to 12 cm.
    void letTheFirstRenderSettle()
    {
        for (int waited = 0; waited < 10000 && processor.getCabinetDesignResponse() == nullptr; ++waited)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        std::this_thread::sleep_for (std::chrono::milliseconds (200));

        for (int block = 0; block < 1000 && (processor.isImpulseResponseWaiting() || processor.getConvolution().isFading()); ++block)
            player.play (1);
    }

    PellmoraAudioProcessor processor;
    SinePlayer player { processor };
};

// A design's new response is faded to in 20 ms; a cabinet change still takes 50.
TEST_F (FadingDesign, FadesToEachNewResponseIn20Ms)
{
    EXPECT_TRUE (processor.getConvolution().isFading());
    player.play (6);   // 840 samples into the fade
    EXPECT_TRUE (processor.getConvolution().isFading());
    player.play (1);   // 960 samples: 20 ms
    EXPECT_FALSE (processor.getConvolution().isFading());
}

// A response that arrives while the convolution still fades to the one before waits for the
// fade to end: taken at once, it would drop the response fading out mid-way, which clicks.
TEST_F (FadingDesign, ANewResponseWaitsForTheFadeBeforeIt)
{
    processor.useCabinetDesign (atDistance (25.0));
    ASSERT_TRUE (waitForDesignedResponse (processor));
    player.play (1);
    EXPECT_TRUE (processor.isImpulseResponseWaiting()) << "taken halfway through the fade before it";

    player.play (7);   // the first fade ends; the block after it takes the second response
    EXPECT_FALSE (processor.isImpulseResponseWaiting());
    EXPECT_TRUE (processor.getConvolution().isFading());
}

//==============================================================================
// Automation of "cab" moves between the factory cabinets and the designed one; ending the design
// gives the cabinet its own response back.
TEST (DesignedCabinet, PlaysAsItsCabinetAmongTheFactoryOnesUntilItEnds)
{
    PellmoraAudioProcessor processor;
    prepareWithDesign (processor, CabinetDesign {});
    SinePlayer player { processor };
    const auto designedPath = CabinetResponseLoader::getDesignedResponsePath (designedCab);

    const auto settle = [&]
    {
        for (int turn = 0; turn < 4; ++turn)
        {
            player.play (1);
            runMessageThreadWork (processor);
        }

        player.play (1);
    };

    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), designedPath);

    setPlainValue (processor, "cab", 5.0f);
    settle();
    EXPECT_NE (processor.getLoadedImpulseResponsePath(), designedPath);

    setPlainValue (processor, "cab", (float) designedCab);
    settle();
    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), designedPath);
    EXPECT_TRUE (processor.isImpulseResponseActive());

    processor.endCabinetDesign();
    EXPECT_FALSE (processor.getCabinetDesign().has_value());
    settle();
    EXPECT_NE (processor.getLoadedImpulseResponsePath(), designedPath);
}

// A host that lets an instance at rest sleep (CLAP) must not do so while a design is rendered
// or on its way: it would wake to a fade from the old response to the new one. Once the new
// response plays, the instance comes to rest again.
TEST (DesignedCabinet, KeepsTheInstanceAwakeUntilItsResponseIsTaken)
{
    PellmoraAudioProcessor processor;
    prepareWithDesign (processor, CabinetDesign {});
    juce::AudioBuffer<float> silence (2, blockSize);
    juce::MidiBuffer midi;

    // Blocks of silence, a millisecond apart, for at most ten seconds: the render thread takes
    // what time it needs (many times longer under the sanitizers).
    const auto playSilenceUntilAtRest = [&]
    {
        for (int block = 0; block < 10000 && ! processor.isAtRest(); ++block)
        {
            silence.clear();
            processor.processBlock (silence, midi);
            runMessageThreadWork (processor);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return processor.isAtRest();
    };

    ASSERT_TRUE (playSilenceUntilAtRest());

    processor.useCabinetDesign (atDistance (12.0));
    EXPECT_FALSE (processor.isAtRest()) << "at rest while the new design renders";
    ASSERT_TRUE (waitForDesignedResponse (processor));
    EXPECT_FALSE (processor.isAtRest()) << "at rest while the new response waits to be taken";

    ASSERT_TRUE (playSilenceUntilAtRest());
    EXPECT_EQ (processor.getCabinetDesign()->design.distanceCm, 12.0);
    EXPECT_FALSE (processor.isImpulseResponseWaiting());
}
