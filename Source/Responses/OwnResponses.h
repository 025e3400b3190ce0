#pragma once

#include "ImpulseResponseFile.h"

#include <juce_core/juce_core.h>

/** The player's own cabinet responses, put in place from the window: a file dropped on the
    faceplate or picked from its menu is checked, copied into the player's folder under the
    cabinet's file name, and the response it replaces is kept beside it, never deleted.

    Everything here touches only the player's folder, and may run on any thread: putting a file
    in place reads and decodes it, which the window does on a thread of its own. Changes to the
    folder are made one at a time. The processor reads the new file through its normal loader. */

/** The file in the player's folder that would give the cabinet's response; an empty file for a
    cabinet without a response file (and an index that names no cabinet). */
juce::File getOwnResponseFile (int cabIndex);

/** Whether the cabinet plays a response of the player's: the file is there and the loader plays
    it (checkResponseFile, at the processing rate when one is given). */
bool hasOwnResponse (int cabIndex, double processingRate = 0.0);

/** The other cabinets that play the same file, by name, joined with " and "; empty when none does. */
juce::String getCabinetsSharingResponse (int cabIndex);

/** The one check of a file the player offers as a cabinet's response, dropped or picked: a WAV
    file (whatever its name) or an AIFF, FLAC or Ogg Vorbis file, read whole as the loader
    would, with the reason in a player's words ("Not used: 2 kHz; a response needs 8 to
    384 kHz") when it is refused. While a file is dragged the window asks it about the header
    only. */
ResponseFileCheck checkResponseToUse (const juce::File& file, ResponseCheckDepth depth = ResponseCheckDepth::wholeSound);

struct OwnResponseOutcome
{
    bool used = false;
    juce::String message;   // what the window shows, whether the file was used or not
};

/** Copies the file into the player's folder as the cabinet's response (another format decoded
    into a WAV file): checked first (a
    refused file's outcome carries the check's reason), written under a temporary name beside
    its place, checked again there the way the loader reads it, and renamed into place in one
    step. A response already there is first copied to a dated name
    ("NAME (replaced 2026-12-17 03-12-45).wav"). An unusable file changes nothing. */
OwnResponseOutcome useOwnResponse (const juce::File& source, int cabIndex, juce::Time now);

/** Moves the player's file for the cabinet aside to a dated name, so the shipped response plays
    again; nothing is deleted. */
OwnResponseOutcome useFactoryResponse (int cabIndex, juce::Time now);

/** The dated name an earlier response of the player's is kept under. */
juce::File getReplacedResponseFile (const juce::File& ownFile, juce::Time when);
