#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "AmpCompressor.h"
#include "ChunkedConvolution.h"

#include <array>
#include <atomic>
#include <memory>

//==============================================================================
/** The PELLMORA amplifier: three amp voices, a Bass/Mid/Treble tone stack, a compressor,
    eight cabinets (impulse responses or voicing filters) and an output volume.

    Threads: processBlock runs on the host's audio thread and only uses atomics and one
    non-blocking try of irHandoffLock; impulse-response files are read on the message thread
    by handleAsyncUpdate, or by prepareToPlay on the host's preparation thread.
*/
class PellmoraAudioProcessor final : public juce::AudioProcessor,
                                     public juce::AsyncUpdater
{
public:
    PellmoraAudioProcessor();
    ~PellmoraAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    //==============================================================================
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    //==============================================================================
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    //==============================================================================
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    void handleAsyncUpdate() override;

    //==============================================================================
    /** Offline observers for tools and tests; call them only while no block is being processed. */
    bool isImpulseResponseActive() const noexcept           { return irLoaded; }
    const juce::String& getLoadedImpulseResponsePath() const noexcept { return loadedIRPath; }
    const juce::dsp::Convolution& getConvolution() const noexcept     { return convolution; }

    juce::AudioProcessorValueTreeState apvts;

private:
    friend struct PellmoraAudioProcessorTestAccess;

    void updateToneStack();
    void configureCompressor (int ampModel);
    void updateCabFilters (int cabIndex);
    juce::File findCabIRFile (int cabIndex);

    void takeWaitingImpulseResponse();
    void loadCabinetForPreparation (int cabIndex, const juce::dsp::ProcessSpec& convolutionSetup);

    /** Each parameter's raw value, looked up by its ID once rather than on every block. */
    struct RawParameterValues
    {
        explicit RawParameterValues (juce::AudioProcessorValueTreeState& state);

        const std::atomic<float>& ampModel, & bass, & mid, & treble, & gain, & cab, & volume, & bypass;
    };

    const RawParameterValues parameterValues { apvts };

    using FilterPair = std::array<juce::dsp::IIR::Filter<float>, 2>;

    FilterPair bassFilters, midFilters, trebleFilters;
    FilterPair cabHighPassFilters, cabLowPassFilters, cabPeakFilters;
    AmpCompressor compressor;
    juce::dsp::Convolution convolution;
    ConvolutionChunks convolutionChunks;

    bool irLoaded = false;
    juce::String loadedIRPath;
    std::atomic<double> currentSampleRate { 44100.0 };   // the loader reads it on the message thread
    std::atomic<int> lastCabIndex { -1 };
    std::atomic<int> pendingCabIndex { -1 };
    std::atomic<bool> irReady { false };

    // The mailbox between the message-thread loader and the audio thread: the fields below
    // are only touched under irHandoffLock, which the audio thread only ever tries.
    juce::SpinLock irHandoffLock;
    std::unique_ptr<juce::AudioBuffer<float>> pendingIR;
    double pendingIRSampleRate = 44100.0;
    juce::String pendingIRPath;
    bool pendingIRIsEmpty = false;

    // What a hand-over leaves behind (the emptied buffer object, the path that was loaded before)
    // goes back through the mailbox, so that the message thread frees it, never the audio thread.
    std::unique_ptr<juce::AudioBuffer<float>> retiredIR;
    juce::String retiredIRPath;

    void freeRetiredHandOverLocked();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PellmoraAudioProcessor)
};
