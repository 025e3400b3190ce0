/*
 * Loads the shipped cabinet recordings for tests: a name from the list is looked up in the
 * response folder of the source tree, and the whole file is decoded into memory. The reader is
 * returned beside the samples, so a caller can test it for null before relying on them.
 */
#pragma once

#include "Responses/Cabinets.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <string>

/** The six response files this repository ships (tools/responses/ makes them). */
inline constexpr const char* shippedResponseFiles[] {
    "OD-E112-G12-65-DYN-US-8-EL34-1.wav",
    "OD-E112-G12-65-DYN-US-8-6L6-1.wav",
    "TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav",
    "TF MATCH DC30 G12H 545 3 - Enhanced.wav",
    "TF MATCH DC30 G12H 57 1 - Top Boost.wav",
    "TF ORANGE 4X12 V30 545 3 - Enhanced.wav",
};

inline juce::File shippedResponseFolder()
{
    return juce::File (PELLMORA_SOURCE_FOLDER).getChildFile ("Resources").getChildFile (impulseResponseFolderName);
}

struct ShippedResponse
{
    std::unique_ptr<juce::AudioFormatReader> reader;   // null when the file cannot be read
    juce::AudioBuffer<float> samples;
};

inline ShippedResponse readShippedResponse (const char* fileName)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // The format manager hands over a raw pointer that the caller owns, so the unique_ptr takes it
    // at once; the sample buffer starts empty and stays so when there is no reader.
    ShippedResponse shipped { std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (shippedResponseFolder().getChildFile (fileName))), {} };

    if (shipped.reader != nullptr)
    {
        // Sized before the read, which fills the buffer it is given; the 64-bit length is narrowed
        // to int here.
        shipped.samples.setSize ((int) shipped.reader->numChannels, (int) shipped.reader->lengthInSamples);
        shipped.reader->read (&shipped.samples, 0, shipped.samples.getNumSamples(), 0, true, true);
    }

    return shipped;
}

/** A file name as a test name: its letters and digits. */
inline std::string testNameOf (const char* fileName)
{
    return juce::String (fileName).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789").toStdString();
}
