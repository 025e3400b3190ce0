#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

/** Writes the samples as a WAV file, replacing any file of that name. */
inline void writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples,
                      double sampleRate = 48000.0, int bitsPerSample = 24)
{
    // A FileOutputStream opened on an existing file appends to it, so the old one must go first.
    // deleteFile also succeeds when there is none.
    ASSERT_TRUE (file.deleteFile());

    auto stream = std::make_unique<juce::FileOutputStream> (file);
    ASSERT_TRUE (stream->openedOk());

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate,
                                                                          (unsigned int) samples.getNumChannels(),
                                                                          bitsPerSample, {}, 0));
    // A sample rate, channel count or bit depth the format does not support gives a null writer,
    // and the stream then still belongs to the unique_ptr. That is why it is released only after
    // this check.
    ASSERT_NE (writer, nullptr);
    stream.release();   // the writer owns it now

    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()));
}

/** Writes the samples with the format's own JUCE writer (AIFF, FLAC, Ogg Vorbis …), replacing
    any file of that name; a lossy format at its middle quality. */
inline void writeInFormat (juce::AudioFormat& format, const juce::File& file, const juce::AudioBuffer<float>& samples,
                           double sampleRate, int bitsPerSample)
{
    ASSERT_TRUE (file.deleteFile());

    auto stream = std::make_unique<juce::FileOutputStream> (file);
    ASSERT_TRUE (stream->openedOk());

    const auto quality = format.isCompressed() && format.getQualityOptions().size() > 0 ? 5 : 0;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate,
                                                                             (unsigned int) samples.getNumChannels(),
                                                                             bitsPerSample, {}, quality));
    ASSERT_NE (writer, nullptr);
    stream.release();   // the writer owns it now

    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()));
}

struct WavContents
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
    unsigned int bitsPerSample = 0;
    bool usesFloatingPointData = false;
};

/** Everything in a WAV file; no samples when it cannot be read. */
inline WavContents readWav (const juce::File& file)
{
    WavContents contents;
    // The final true makes the format delete the stream if it rejects the content; otherwise the
    // reader owns it.
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return contents;

    contents.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&contents.samples, 0, (int) reader->lengthInSamples, 0, true, true);
    contents.sampleRate = reader->sampleRate;
    contents.bitsPerSample = reader->bitsPerSample;
    contents.usesFloatingPointData = reader->usesFloatingPointData;
    return contents;
}
