// pellmora-alias-figure: the aliasing figure of a render, from outside the plug-in. It writes the
// test sine as a WAV file for pellmora-render, and reads the render back:
//
//   pellmora-alias-figure --sine 1318.51 e6.wav
//   pellmora-render e6.wav e6-out.wav --quality high --cab "Studio IR" --amp_model Hi-Gain --gain 10
//   pellmora-alias-figure e6-out.wav 1318.51
//
// The figure is the one AliasFigure.h defines; the worst channel is printed, in dB.

#include "AliasFigure.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
constexpr double sineRate = 48000.0;

int writeSine (double frequency, const juce::File& file)
{
    const auto sine = makeAliasTestSine (2, sineRate, frequency);
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        return 1;

    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        stream.get(), sineRate, (unsigned int) sine.getNumChannels(), 32, {}, 0));

    if (writer == nullptr)
        return 1;

    stream.release();   // the writer owns it now
    return writer->writeFromAudioSampleBuffer (sine, 0, sine.getNumSamples()) ? 0 : 1;
}

int printFigure (const juce::File& file, double frequency)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr || reader->lengthInSamples < aliasFigureInputLength (reader->sampleRate))
    {
        std::cerr << "pellmora-alias-figure: cannot read " << file.getFullPathName() << ", or it is too short" << std::endl;
        return 1;
    }

    juce::AudioBuffer<float> rendered ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&rendered, 0, rendered.getNumSamples(), 0, true, true);

    auto worst = -1000.0;

    for (int channel = 0; channel < rendered.getNumChannels(); ++channel)
        worst = juce::jmax (worst, measureAliasFigure (rendered, channel, reader->sampleRate, frequency));

    std::cout << juce::String (worst, 1) << std::endl;
    return 0;
}
}

int main (int argc, char* argv[])
{
    if (argc == 4 && juce::String (argv[1]) == "--sine")
        return writeSine (juce::String (argv[2]).getDoubleValue(), juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));

    if (argc == 3)
        return printFigure (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]), juce::String (argv[2]).getDoubleValue());

    std::cerr << "usage: pellmora-alias-figure --sine FREQUENCY OUT.wav | pellmora-alias-figure RENDER.wav FREQUENCY" << std::endl;
    return 2;
}
