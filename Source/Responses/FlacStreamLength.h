#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** How many frames a FLAC stream held in memory really decodes to, frame by frame to its end or
    to the first frame that cannot be decoded. JUCE's FLAC reader fills whatever it cannot decode
    with silence and reports success, so a file cut short reads as its full length, half of it
    zero; this count is what tells. Nothing where FLAC files are not read at all. */
std::optional<juce::int64> countDecodableFlacFrames (const juce::MemoryBlock& file);
