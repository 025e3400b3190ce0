// How much each amp voice aliases, in the standard and the high-quality stage, and which
// oversampling method the high-quality stage uses. The figures are reported as counters;
// the time of a row is that of rendering the analysed stretch.

#include "AliasFigure.h"
#include "Dsp/CabinetVoicing.h"
#include "Dsp/HighQualityAmpStage.h"
#include "Dsp/ToneStack.h"
#include "ParameterTable.h"
#include "PluginProcessor.h"
#include "Responses/Cabinets.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;
constexpr int studioCabinet = 7;   // "Studio IR": the voicing filters, no impulse response
constexpr double notes[] { 329.63, 1318.51 };   // E4 and E6
const char* const noteNames[] { "E4", "E6" };

void setParameter (PellmoraAudioProcessor& processor, const char* parameterID, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (parameterID);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** The whole chain over the test sine, stereo, in 128-sample blocks; returns the figure. */
double renderAliasFigure (int voice, float gain, double note, AmpQuality quality)
{
    PellmoraAudioProcessor processor;
    setParameter (processor, ParameterId::ampModel, (float) voice);
    setParameter (processor, ParameterId::gain, gain);
    setParameter (processor, ParameterId::cab, (float) studioCabinet);
    processor.setAmpQuality (quality);
    processor.prepareToPlay (sampleRate, blockSize);

    auto audio = makeAliasTestSine (2, sampleRate, note);
    juce::MidiBuffer midi;

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                                        juce::jmin (blockSize, audio.getNumSamples() - start));
        processor.processBlock (block, midi);
    }

    return measureAliasFigure (audio, 0, sampleRate, note);
}

/** Arguments: voice, gain, note (0 E4, 1 E6), quality (0 Standard, 1 High quality). */
void aliasing (benchmark::State& state)
{
    const auto voice = (int) state.range (0);
    const auto gain = (float) state.range (1);
    const auto noteIndex = (size_t) state.range (2);
    const auto quality = state.range (3) == 0 ? AmpQuality::standard : AmpQuality::high;
    double figure = 0.0;

    for (auto _ : state)
        figure = renderAliasFigure (voice, gain, notes[noteIndex], quality);

    state.SetLabel (std::string (ampModelNames[(size_t) voice]) + ", gain " + std::to_string ((int) gain) + ", "
                    + noteNames[noteIndex] + ", " + getAmpQualityName (quality).toStdString());
    state.counters["alias_dB"] = figure;
}

BENCHMARK (aliasing)->ArgsProduct ({ { 0, 1, 2 }, { 5, 10 }, { 0, 1 }, { 0, 1 } })
                    ->ArgNames ({ "voice", "gain", "note", "quality" })
                    ->Iterations (1)
                    ->Unit (benchmark::kMillisecond);

/** The stage with each method it offers: its aliasing (Full or Hi-Gain at gain 10), heard
    through the tone stack and "Studio IR"'s voicing as in the chain but without the compressor,
    whose peak detector folds on its own at the host rate; and the cost of the stage alone on
    one 128-sample stereo block. Arguments: factor as a power of two, antiderivative (0 without,
    1 with), note, voice. */
void highQualityMethod (benchmark::State& state)
{
    const auto voice = (AmpVoice) state.range (3);
    const auto settings = computeAmpVoiceSettings (voice, 10.0f);
    const HighQualityAmpStage::Method method { (int) state.range (0), state.range (1) != 0 };
    HighQualityAmpStage stage (method);
    stage.prepare (2, blockSize);

    ToneStack toneStack;
    CabinetVoicing voicing;
    toneStack.prepare (sampleRate);
    toneStack.update ({ 5.0f, 5.0f, 5.0f });
    voicing.prepare (sampleRate);
    voicing.update (cabinetVoicingFor (studioCabinet));

    auto audio = makeAliasTestSine (2, sampleRate, notes[(size_t) state.range (2)]);

    for (int start = 0; start + blockSize <= audio.getNumSamples(); start += blockSize)
    {
        const auto block = juce::dsp::AudioBlock<float> (audio).getSubBlock ((size_t) start, blockSize);
        stage.process (voice, settings, block);
        toneStack.process (block);
        voicing.process (block);
    }

    state.counters["alias_dB"] = measureAliasFigure (audio, 0, sampleRate, notes[(size_t) state.range (2)]);
    state.counters["latency"] = stage.getLatencyInSamples();

    juce::AudioBuffer<float> block (2, blockSize);
    auto input = makeAliasTestSine (2, sampleRate, notes[1]);

    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, 0, blockSize);

        stage.process (voice, settings, juce::dsp::AudioBlock<float> (block));
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
}

BENCHMARK (highQualityMethod)->ArgsProduct ({ { 1, 2, 3 }, { 0, 1 }, { 0, 1 }, { 1, 2 } })
                             ->ArgNames ({ "order", "antiderivative", "note", "voice" });
}
