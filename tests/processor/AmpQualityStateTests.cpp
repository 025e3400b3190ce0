// The amp quality is saved as a property of the state tree, never as a host parameter, and only
// when it is not Standard (that a Standard session saves the bytes it always did is held beside
// the noise gate's in SettingsBesideTheParametersTests.cpp).

#include "ParameterValues.h"
#include "SavedStateBlocks.h"

#include <gtest/gtest.h>

TEST (AmpQualityState, EveryQualityRoundTripsIntoAFreshInstance)
{
    for (auto quality : allAmpQualities)
    {
        SCOPED_TRACE (getAmpQualityName (quality));
        PellmoraAudioProcessor source, restored;
        // The gain travels with the quality, so a restore that brings back only one of the two
        // fails.
        setPlainValue (source, "gain", 7.5f);
        source.setAmpQuality (quality);

        const auto saved = saveState (source);
        restoreState (restored, saved);

        EXPECT_EQ (restored.getAmpQuality(), quality);
        EXPECT_FLOAT_EQ (plainValue (restored, "gain"), 7.5f);
        EXPECT_EQ (saveState (restored), saved);
    }
}

TEST (AmpQualityState, AMissingOrUnknownValueRestoresAsStandard)
{
    for (const auto* text : { "", "ultra", "HIGH", "standard" })
    {
        SCOPED_TRACE (text);
        PellmoraAudioProcessor processor;
        processor.setAmpQuality (AmpQuality::high);
        restoreState (processor, stateWithRootProperty ("quality", text));

        EXPECT_EQ (processor.getAmpQuality(), AmpQuality::standard);
        EXPECT_FLOAT_EQ (plainValue (processor, "gain"), 8.0f);
        EXPECT_FALSE (textOf (saveState (processor)).contains ("quality")) << "the unknown value was kept";
    }

    PellmoraAudioProcessor fromOlderSession;
    fromOlderSession.setAmpQuality (AmpQuality::highForOfflineRenders);
    PellmoraAudioProcessor standard;
    restoreState (fromOlderSession, saveState (standard));
    EXPECT_EQ (fromOlderSession.getAmpQuality(), AmpQuality::standard);
}

TEST (AmpQualityState, HighQualityIsSavedAsItsOwnProperty)
{
    PellmoraAudioProcessor processor;
    processor.setAmpQuality (AmpQuality::highForOfflineRenders);

    const auto text = textOf (saveState (processor));
    // The closing bracket is part of the searched text, so quality has to be the only attribute of
    // the root element.
    EXPECT_TRUE (text.contains ("<Parameters quality=\"high-offline\">")) << text;
}
