#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** A designed cabinet's response as a file any convolution plug-in can load: a 24-bit mono WAV
    at the rate designs are rendered at. Written under a hidden name beside the file and renamed
    into place, so no reader ever sees half of it; an existing file is replaced only when the new
    one is whole; its folder must be there. The Result says in words why not, when it could not
    be written. */
juce::Result writeDesignedResponseFile (const juce::AudioBuffer<float>& response, const juce::File& file);

/** Saves the response into the player's responses folder, under a name that says what it is
    ("Designed cabinet - Alnico, Closed 2x12, EL34, Dynamic at 3 cm.wav", numbered when taken),
    where no cabinet's own name is, so it never replaces what a cabinet plays. Returns the file,
    or the words of what went wrong. */
struct SavedDesignedResponse
{
    juce::File file;
    juce::String error;
};

SavedDesignedResponse saveDesignedResponseToPlayersFolder (const juce::AudioBuffer<float>& response,
                                                           const juce::String& designName);
