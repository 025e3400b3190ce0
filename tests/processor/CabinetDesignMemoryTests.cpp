// Ten thousand design changes while playing, with cabinet switches in between, leave the process
// as large as it was after the first hundred: every response a change renders, hands over and
// retires is freed again. Resident memory is read from /proc/self/statm.

#include "DesignedCabinetPlaying.h"
#include "ParameterValues.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <unistd.h>

// AddressSanitizer holds freed memory back in quarantine (hundreds of megabytes), so resident
// memory says nothing under it; its leak checker holds the frees there instead.
#if defined (__SANITIZE_ADDRESS__)
 #define PELLMORA_ADDRESS_SANITIZER 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer)
  #define PELLMORA_ADDRESS_SANITIZER 1
 #endif
#endif

namespace
{
double residentMegabytes()
{
    std::ifstream statm ("/proc/self/statm");
    long totalPages = 0, residentPages = 0;
    statm >> totalPages >> residentPages;
    return (double) residentPages * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}
} // namespace

TEST (DesignedCabinetMemory, StaysFlatOverTenThousandChangesWithCabinetSwitches)
{
#ifdef PELLMORA_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer's quarantine keeps freed memory resident";
#endif

    constexpr int changes = 10000, baselineAfter = 100, waitEvery = 10, switchEvery = 250;

    PellmoraAudioProcessor processor;
    processor.useCabinetDesign ({});
    processor.prepareToPlay (48000.0, 128);

    juce::AudioBuffer<float> block (2, 128);
    juce::MidiBuffer midi;
    auto baseline = 0.0;
    int handOvers = 0;

    for (int change = 0; change < changes; ++change)
    {
        if (change == baselineAfter)
            baseline = residentMegabytes();

        CabinetDesign design;
        design.speaker = change % 4;
        design.box = (change / 4) % 4;
        design.distanceCm = 1.0 + (change % 291) * 0.1;
        design.place = (change % 101) / 100.0;
        design.room = (change % 51) / 50.0;
        processor.useCabinetDesign (design);

        // Now and then to a factory cabinet for a while, and back to the designed one; the
        // design's responses are handed over while it plays (from the block after the one that
        // chose its cabinet again).
        const auto playsDesign = (change / switchEvery) % 2 == 0;

        if (change % switchEvery == 0)
            setPlainValue (processor, "cab", playsDesign ? 1.0f : 5.0f);

        if (playsDesign && change % waitEvery == 0 && change % switchEvery != 0)
            handOvers += waitForDesignedResponse (processor) ? 1 : 0;

        fillWithSine (block, (juce::int64) change * 128, 48000.0);
        processor.processBlock (block, midi);
        runMessageThreadWork (processor);
    }

    const auto grown = residentMegabytes() - baseline;
    std::cout << "resident after " << baselineAfter << " changes: " << baseline << " MB; grown by "
              << grown << " MB over " << changes << " (" << handOvers << " waited-for hand-overs)" << std::endl;

    EXPECT_GT (handOvers, changes / waitEvery / 3);
    EXPECT_EQ (processor.getCabinetDesign()->cabIndex, 1) << "the design stayed with its cabinet";
    EXPECT_LT (grown, 2.0);
}
