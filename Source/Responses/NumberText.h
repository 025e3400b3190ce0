#pragma once

#include <juce_core/juce_core.h>

#include <charconv>
#include <cstring>
#include <cmath>
#include <optional>

/** The number a whole text spells (spaces around it allowed), when it is a finite one: not
    "3 cm", not "nan", not an empty text. What a command line or a saved session hands over is
    read through this, never through String::getDoubleValue, which reads garbage as 0. Read the
    same way in every locale: a host that set a comma as its decimal point still reads "0.4". */
inline std::optional<double> parseFiniteNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return std::nullopt;

    const auto* begin = trimmed.toRawUTF8();
    const auto* end = begin + std::strlen (begin);
    double value = 0.0;
    const auto read = std::from_chars (*begin == '+' ? begin + 1 : begin, end, value);

    if (read.ec != std::errc() || read.ptr != end || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

/** A number as a player reads it: whole numbers without decimals, others with two. */
inline juce::String formatPlainNumber (double value)
{
    return juce::String (value, value == std::floor (value) ? 0 : 2);
}
