// The noise gate is saved as a property of the state tree, never as a host parameter, and only
// while it is on: a session that never turned it on saves exactly the bytes it always did, and a
// session saved before there was a gate opens with the gate off.

#include "ParameterValues.h"
#include "SavedStateBlocks.h"

#include <gtest/gtest.h>

TEST (NoiseGateState, EverySettingRoundTripsIntoAFreshInstanceBesideTheAmpQuality)
{
    for (auto quality : { AmpQuality::standard, AmpQuality::high })
    {
        for (auto setting : allNoiseGateSettings)
        {
            SCOPED_TRACE (getNoiseGateName (setting) + ", " + getAmpQualityName (quality));
            PellmoraAudioProcessor source, restored;
            setPlainValue (source, "gain", 7.5f);
            source.setAmpQuality (quality);
            source.setNoiseGate (setting);

            const auto saved = saveState (source);
            restoreState (restored, saved);

            EXPECT_EQ (restored.getNoiseGate(), setting);
            EXPECT_EQ (restored.getAmpQuality(), quality);
            EXPECT_FLOAT_EQ (plainValue (restored, "gain"), 7.5f);
            EXPECT_EQ (saveState (restored), saved);
        }
    }
}

TEST (NoiseGateState, IsSavedAsItsOwnPropertyInItsMenuWords)
{
    const std::pair<NoiseGateSetting, const char*> expected[] {
        { NoiseGateSetting::light, "<Parameters gate=\"light\">" },
        { NoiseGateSetting::medium, "<Parameters gate=\"medium\">" },
        { NoiseGateSetting::heavy, "<Parameters gate=\"heavy\">" },
    };

    for (const auto& [setting, root] : expected)
    {
        PellmoraAudioProcessor processor;
        processor.setNoiseGate (setting);
        const auto text = textOf (saveState (processor));
        EXPECT_TRUE (text.contains (root)) << text;
    }
}

TEST (NoiseGateState, AnOldSessionOrAnUnknownValueRestoresWithTheGateOff)
{
    PellmoraAudioProcessor beforeThereWasAGate;
    setPlainValue (beforeThereWasAGate, "gain", 6.0f);
    const auto oldSession = saveState (beforeThereWasAGate);

    PellmoraAudioProcessor processor;
    processor.setNoiseGate (NoiseGateSetting::heavy);
    restoreState (processor, oldSession);
    EXPECT_EQ (processor.getNoiseGate(), NoiseGateSetting::off);
    EXPECT_FLOAT_EQ (plainValue (processor, "gain"), 6.0f);
    EXPECT_EQ (saveState (processor), oldSession);

    for (const auto* text : { "", "loud", "HEAVY", "off" })
    {
        SCOPED_TRACE (text);
        processor.setNoiseGate (NoiseGateSetting::medium);
        restoreState (processor, stateWithRootProperty ("gate", text));

        EXPECT_EQ (processor.getNoiseGate(), NoiseGateSetting::off);
        EXPECT_FLOAT_EQ (plainValue (processor, "gain"), 8.0f);
        EXPECT_FALSE (textOf (saveState (processor)).contains ("gate")) << "the unknown value was kept";
    }
}
