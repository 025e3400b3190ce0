#pragma once

#include "RegularFile.h"

#include <juce_core/juce_core.h>

/** A cabinet response may come as AIFF, FLAC or Ogg Vorbis as well as WAV. The player's folder
    holds WAV files only, under the cabinets' names, so a file of another format is decoded,
    within the limits every response keeps, and stored as a WAV file. */

/** Whether the file's name says it is AIFF, FLAC or Ogg Vorbis, the formats JUCE reads besides WAV. */
bool isOtherResponseFormat (const juce::File& file);

/** Why a file that is not WAV cannot be a response, in a player's words, or an empty string
    when it decodes within the limits. The whole file is decoded, as the loader would read it. */
juce::String findWhyOtherFormatIsRefused (const juce::File& file);

/** The bytes to store as a response: a WAV file's own bytes, read up to the size limit, or
    another format's sound decoded into a 32-bit float WAV file (at most two channels, as the
    loader keeps). Not accepted when the file cannot be read or decoded. */
BoundedFileContents readResponseAsWav (const juce::File& file);
