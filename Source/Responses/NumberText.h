#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdlib>
#include <optional>

/** The number a whole text spells (spaces around it allowed), when it is a finite one: not
    "3 cm", not "nan", not an empty text. What a command line or a saved session hands over is
    read through this, never through String::getDoubleValue, which reads garbage as 0. */
inline std::optional<double> parseFiniteNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return std::nullopt;

    char* end = nullptr;
    const auto value = std::strtod (trimmed.toRawUTF8(), &end);

    if (end == nullptr || *end != 0 || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

/** A number as a player reads it: whole numbers without decimals, others with two. */
inline juce::String formatPlainNumber (double value)
{
    return juce::String (value, value == std::floor (value) ? 0 : 2);
}
