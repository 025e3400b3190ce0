#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "AmpQuality.h"
#include "AudioThreadRequests.h"
#include "Dsp/AmpChain.h"
#include "Dsp/NoiseGate.h"
#include "NoiseGateSetting.h"
#include "Responses/CabinetResponseLoader.h"
#include "RingingTail.h"
#include "Tuner/Tuner.h"

#include <array>
#include <atomic>

//==============================================================================
/** The PELLMORA amplifier: three amp voices, a Bass/Mid/Treble tone stack, a compressor,
    eight cabinets (impulse responses or voicing filters) and an output volume.

    Threads: processBlock runs on the host's audio thread and only uses atomics and one
    non-blocking try of irHandoffLock; impulse-response files are read on the message thread
    by handleAsyncUpdate, or by prepareToPlay on the host's preparation thread. The one
    exception is an offline render (isNonRealtime), where blocking is allowed: there
    processBlock reads a newly chosen cabinet's file itself, so every render comes out the same.
*/
class PellmoraAudioProcessor final : public juce::AudioProcessor,
                                     public juce::AsyncUpdater,
                                     public RingingTail,
                                     public AudioThreadRequests::Client
{
public:
    PellmoraAudioProcessor();
    ~PellmoraAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void reset() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override;

    /** The cabinet's ring (the playing response's length, or the voicing filters' ring when no
        response plays) plus the high-quality stage's latency while it runs. Hosts that ask
        through getTailLengthSeconds keep hearing 0, as they always have. */
    int getRingingTailSamples() const noexcept override   { return ringingTailSamples.load(); }

    /** The chain at rest, the gate too while it runs (a gate that is off is started from rest
        when it is switched on), and no cabinet response on its way, whose hand-over a block of
        silence would take. */
    bool isAtRest() const noexcept override;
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
    /** How the amp's nonlinear stage runs; saved with the state, not a host parameter.
        Set it from the message thread; the audio thread picks it up at the next block. */
    AmpQuality getAmpQuality() const noexcept       { return ampQuality.load(); }
    void setAmpQuality (AmpQuality newQuality);

    /** The noise gate in front of the amp; saved with the state, not a host parameter.
        Set it from the message thread; the audio thread picks it up at the next block. */
    NoiseGateSetting getNoiseGate() const noexcept  { return noiseGateSetting.load(); }
    void setNoiseGate (NoiseGateSetting newSetting);

    /** The chromatic tuner; its displays open it (see Tuner.h). While it is open and set to
        mute, the plug-in is silent; closing it lets the sound through at the next block. */
    Tuner& getTuner() noexcept                      { return tuner; }

    /** The tuner's settings, saved with the state; set them from the message thread. */
    void setTunerReference (int referenceHz);
    void setTunerMutes (bool shouldMute);

    //==============================================================================
    /** The cabinet of the player's own design (CabinetDesignText.h, DesignedCabinet.h); saved
        with the state as its numbers, and only while one is in use. Message thread. */

    /** Plays the design as this cabinet; without one, as the cabinet the design in use plays
        as, or, when none is, as the one the "cab" parameter names now. One design per instance:
        a design that played as another cabinet moves. Each change is heard after its render
        and a 20 ms fade. */
    void useCabinetDesign (const CabinetDesign& design, std::optional<int> asCabinet = std::nullopt);

    /** Ends the design: its cabinet plays its files again. */
    void endCabinetDesign();

    std::optional<SessionCabinetDesign> getCabinetDesign() const { return cabinetResponses.getDesignedCabinet().getInUse(); }

    /** The design's newest rendered response (48 kHz, mono); nothing before the first render. */
    DesignedCabinet::Response getCabinetDesignResponse() const { return cabinetResponses.getDesignedCabinet().getLatestResponse(); }

    /** What a restore had to mend in the session's design, in the player's words, once: the
        window shows it. Empty when there is nothing to tell. */
    juce::String takeCabinetDesignNotice();

    /** Tells every open window that the design was started, changed, ended or restored. */
    juce::ChangeBroadcaster cabinetDesignChanges;

    //==============================================================================
    void handleAsyncUpdate() override;

    //==============================================================================
    /** Message thread: reads the playing cabinet's response from the folders again, so a file
        changed, added or removed since takes effect; it reaches the audio thread through the
        same loader and hand-over as a cabinet change. */
    void reloadImpulseResponse();

    //==============================================================================
    /** Offline observers for tools and tests; call them only while no block is being processed. */
    bool isImpulseResponseActive() const noexcept           { return cabinetResponses.isResponseActive(); }
    const juce::String& getLoadedImpulseResponsePath() const noexcept { return cabinetResponses.getLoadedPath(); }
    const CabinetConvolution& getConvolution() const noexcept        { return chain.getConvolution(); }

    /** Any thread: the cabinet whose response a block has asked the loader for (a change, a
        restore, a reload) and the loader has not read yet; -1 when none is waiting. */
    int getRequestedCabinet() const noexcept                 { return cabinetResponses.getRequestedCabinet(); }

    /** Any thread: whether the loader has read a response (or found the cabinet has none) that
        no block has taken yet. With no cabinet requested either, a cabinet change has landed. */
    bool isImpulseResponseWaiting() const noexcept           { return cabinetResponses.isResponseWaiting(); }

    //==============================================================================
    /** What the process's request thread calls about fifty times a second: turns what the
        audio thread has asked for into an asynchronous update on the message thread. A host or
        tool that runs the message thread's work by itself (handleUpdateNowIfNeeded) may call
        it first, from any thread. */
    void forwardAudioThreadRequests() override;

    juce::AudioProcessorValueTreeState apvts;

private:
    AmpChain::Settings readChainSettings() const noexcept;
    void updateCabFilters (int cabIndex) noexcept;

    void takeWaitingImpulseResponse();
    void loadCabinetForPreparation (int cabIndex);
    void setUpCabinetForOfflineRender (int cabIndex);

    void playThroughChain (juce::AudioBuffer<float>& buffer);
    void gateInput (juce::AudioBuffer<float>& buffer) noexcept;
    void muteWhileTuning (juce::AudioBuffer<float>& buffer) noexcept;
    void noteNonParameterChange();
    void publishRingingTail() noexcept;

    bool highQualityStageIsWanted() const noexcept;
    void reportAmpStageLatency();

    /** Each parameter's raw value, looked up by its ID once rather than on every block. */
    struct RawParameterValues
    {
        explicit RawParameterValues (juce::AudioProcessorValueTreeState& state);

        const std::atomic<float>& ampModel, & bass, & mid, & treble, & gain, & cab, & volume, & bypass;
    };

    const RawParameterValues parameterValues { apvts };

    AmpChain chain;

    std::atomic<int> ringingTailSamples { 0 };   // what the audio thread last played

    std::atomic<NoiseGateSetting> noiseGateSetting { NoiseGateSetting::off };
    NoiseGate noiseGate;
    bool noiseGateRunning = false;   // audio thread: whether the last block ran the gate

    std::atomic<AmpQuality> ampQuality { AmpQuality::standard };
    std::atomic<int> highQualityStageLatency { 0 };   // known once prepared
    std::atomic<int> reportedLatency { 0 };           // what the host was last told

    bool lastBlockWasOffline = false;

    Tuner tuner;
    bool mutedForTuner = false;   // what the last block did
    int tunerFadeSamples = 1;
    void restoreCabinetDesign (juce::ValueTree& restored);

    juce::CriticalSection cabinetDesignNoticeLock;   // the host's state thread writes it, the window reads it
    juce::String cabinetDesignNotice;

    std::atomic<int> lastCabIndex { -1 };
    CabinetResponseLoader cabinetResponses { chain.getConvolution() };

    // Held by the loader while it runs and by the destructor; the audio thread never takes it.
    juce::CriticalSection loaderLock;
    bool isClosing = false;

    // What the audio thread wants done on the message thread (a cabinet's response read, a new
    // latency reported). It only raises this flag; a background thread forwards it as an
    // AsyncUpdater message, so the audio thread never posts to the message queue itself.
    std::atomic<bool> messageThreadWorkWanted { false };
    juce::SharedResourcePointer<AudioThreadRequests> audioThreadRequests;

    void askMessageThread() noexcept { messageThreadWorkWanted.store (true); }

    // A window's worker thread hands a new response back through a weak reference: the plug-in may
    // be removed while it works.
    JUCE_DECLARE_WEAK_REFERENCEABLE (PellmoraAudioProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PellmoraAudioProcessor)
};
