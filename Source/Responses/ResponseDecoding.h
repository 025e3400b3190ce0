#pragma once

#include "ImpulseResponseFile.h"
#include "RegularFile.h"

#include <juce_core/juce_core.h>

/** A cabinet response may come as AIFF, FLAC or Ogg Vorbis as well as WAV. The player's folder
    holds WAV files only, under the cabinets' names, so a file of another format is checked as
    what it is and its sound stored as a WAV file. */

/** Whether the file's name says it is AIFF, FLAC or Ogg Vorbis, the formats JUCE reads besides WAV. */
bool isOtherResponseFormat (const juce::File& file);

/** A response's sound as the bytes of a 32-bit float WAV file at its own rate; not accepted
    when it cannot be written. */
BoundedFileContents encodeAsWavFile (const ImpulseResponse& response);
