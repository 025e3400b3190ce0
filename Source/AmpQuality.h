#pragma once

#include <juce_core/juce_core.h>

/** How the amp's nonlinear stage runs. Not a host parameter: it is saved as a property of the
    state tree, and only when it is not Standard, so a Standard session saves what it always did. */
enum class AmpQuality
{
    standard,
    high,
    highForOfflineRenders   // high quality only while the host renders faster than real time
};

inline constexpr AmpQuality allAmpQualities[] { AmpQuality::standard, AmpQuality::high,
                                                AmpQuality::highForOfflineRenders };

/** What the player reads in the menus. */
juce::String getAmpQualityName (AmpQuality quality);

/** The name of the state tree's property, and its text for each quality. */
extern const juce::Identifier ampQualityProperty;
juce::String ampQualityToPropertyText (AmpQuality quality);

/** A missing or unknown text restores as Standard. */
AmpQuality ampQualityFromPropertyText (const juce::String& text);

/** Whether the high-quality stage runs for a block, given whether the host renders offline. */
constexpr bool usesHighQualityStage (AmpQuality quality, bool isNonRealtime) noexcept
{
    return quality == AmpQuality::high || (quality == AmpQuality::highForOfflineRenders && isNonRealtime);
}
