#pragma once

#include "ImpulseResponseFile.h"

#include <juce_core/juce_core.h>

#include <optional>

/** The folder searched first for each cabinet's response: the player's own. */
juce::File getUserImpulseResponseFolder();

/** The files that may give the cabinet's response, in the order they are tried: the player's
    own, when there is one, then the first that exists of the development folder's, the working
    directory's "ir sounds" and the bundle's own. Only regular files are listed: a FIFO, a device
    or a folder under the name counts as missing. Never opens a file. Nothing for a cabinet
    without a file. */
juce::Array<juce::File> findCabinetResponseFiles (int cabIndex);

/** The file's response when it can be read and is usable at the processing rate. */
std::optional<ImpulseResponse> readResponseUsableAt (const juce::File& file, double processingRate);
