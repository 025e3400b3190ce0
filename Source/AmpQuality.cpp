/*
 * Gives each amp quality two separate texts, one to show and one to save, and turns a saved text
 * back into its quality.
 */
#include "AmpQuality.h"

const juce::Identifier ampQualityProperty { "quality" };

juce::String getAmpQualityName (AmpQuality quality)
{
    switch (quality)
    {
        case AmpQuality::high:                  return "High quality";
        case AmpQuality::highForOfflineRenders: return "High quality for offline renders";
        case AmpQuality::standard:              break;
    }

    return "Standard";
}

juce::String ampQualityToPropertyText (AmpQuality quality)
{
    switch (quality)
    {
        case AmpQuality::high:                  return "high";
        case AmpQuality::highForOfflineRenders: return "high-offline";
        case AmpQuality::standard:              break;
    }

    return "standard";
}

AmpQuality ampQualityFromPropertyText (const juce::String& text)
{
    // Comparing against the writer's own output keeps both directions in step: "high-offline"
    // fails against "standard" and "high", then matches the third entry.
    for (auto quality : allAmpQualities)
        if (text == ampQualityToPropertyText (quality))
            return quality;

    return AmpQuality::standard;
}
