// pellmora-write-responses: renders the six shipped cabinet responses from their designs
// (Source/Responses/FactoryCabinetDesigns.h) through the plug-in's own cabinet model, and writes
// them as mono 24-bit 48 kHz WAV files:
//
//     pellmora-write-responses FOLDER [--report]
//
// The same designs give the same bytes on every run. "--report" prints the measures the tests
// hold each file to, marking any outside its range, how many taps of each the plug-in plays,
// and how far apart the six sound.

#include "ResponseMeasures.h"

#include "Dsp/CabinetModel.h"
#include "Responses/FactoryCabinetDesigns.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

namespace
{
bool writeResponse (const juce::AudioBuffer<float>& response, const juce::File& file)
{
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());

    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), cabinetDesignSampleRate, 1, 24, {}, 0));

    if (writer == nullptr)
        return false;

    stream.release();   // the writer owns it now
    return writer->writeFromAudioSampleBuffer (response, 0, response.getNumSamples());
}

/** What the plug-in's loader keeps of a response: it trims the samples below -80 dBFS from both
    ends. */
int tapsPlayed (const juce::AudioBuffer<float>& response)
{
    const auto threshold = juce::Decibels::decibelsToGain (-80.0f);
    const auto* samples = response.getReadPointer (0);
    const auto length = response.getNumSamples();
    auto first = 0, last = length - 1;

    while (first < length && std::abs (samples[first]) < threshold)
        ++first;

    while (last > first && std::abs (samples[last]) < threshold)
        --last;

    return std::max (1, last - first + 1);
}

void printReport (const std::vector<juce::AudioBuffer<float>>& responses)
{
    std::vector<ResponseMeasures> measures;
    std::vector<std::vector<double>> curves;

    for (const auto& response : responses)
    {
        measures.push_back (measureResponse (response));
        curves.push_back (thirdOctaveCurveDb (response));
    }

    for (const auto& range : measureRanges)
    {
        std::printf ("%-40s", range.name);

        for (const auto& measure : measures)
        {
            const auto value = measure.*range.value;
            std::printf (" %9.3f%s", value, value < range.low || value > range.high ? "!" : " ");
        }

        std::printf ("   [%g, %g]\n", range.low, range.high);
    }

    std::printf ("%-40s", "taps played");

    for (const auto& response : responses)
        std::printf (" %9d ", tapsPlayed (response));

    std::printf ("\n\n1/3-octave curves, 100 Hz-6.3 kHz, dB re flat:\n");

    for (size_t index = 0; index < curves.size(); ++index)
    {
        std::printf ("  %zu ", index + 1);

        for (const auto level : curves[index])
            std::printf ("%6.1f", level);

        std::printf ("\n");
    }

    std::printf ("\nHow far apart each two sound (1/3 octave, 100 Hz-6.3 kHz, dB RMS):\n");
    std::vector<double> distances;

    for (size_t a = 0; a < curves.size(); ++a)
    {
        for (size_t b = a + 1; b < curves.size(); ++b)
        {
            distances.push_back (curveDistanceDb (curves[a], curves[b]));
            std::printf ("  %zu-%zu %.2f\n", a + 1, b + 1, distances.back());
        }
    }

    std::sort (distances.begin(), distances.end());
    std::printf ("median %.2f, least %.2f\n\n", distances[distances.size() / 2], distances.front());

    for (size_t index = 0; index < factoryCabinetDesigns.size(); ++index)
        std::printf ("%zu  %s\n", index + 1, factoryCabinetDesigns[index].fileName);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 2)
    {
        std::cerr << "usage: pellmora-write-responses FOLDER [--report]" << std::endl;
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! folder.createDirectory())
    {
        std::cerr << "cannot make the folder " << folder.getFullPathName() << std::endl;
        return 1;
    }

    std::vector<juce::AudioBuffer<float>> responses;

    for (const auto& factory : factoryCabinetDesigns)
    {
        responses.push_back (renderCabinetDesign (factory.design));

        if (! writeResponse (responses.back(), folder.getChildFile (factory.fileName)))
        {
            std::cerr << "cannot write " << folder.getChildFile (factory.fileName).getFullPathName() << std::endl;
            return 1;
        }
    }

    if (argc > 2 && juce::String (argv[2]) == "--report")
        printReport (responses);

    return 0;
}
