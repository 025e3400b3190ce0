#include "PluginProcessor.h"

#include "Responses/Cabinets.h"
#include "ParameterLayout.h"
#include "ParameterTable.h"
#include "PluginEditor.h"
#include "RestoredParameters.h"
#include "StateText.h"
#include "Tuner/TunerSettings.h"
#include "Responses/NumberText.h"

#include <utility>

#include <cmath>

//==============================================================================
PellmoraAudioProcessor::PellmoraAudioProcessor()
    : AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                       .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "Parameters", createParameterLayout())
{
    audioThreadRequests->add (*this);
}

PellmoraAudioProcessor::~PellmoraAudioProcessor()
{
    // Some formats run the message thread beside the host's (JUCE's LV2 client has one of its
    // own), so the host may delete the plug-in while the loader is reading a file: deletion
    // waits for a running loader, and one that starts later finds the processor closing.
    audioThreadRequests->remove (*this);
    const juce::ScopedLock loaderTurn (loaderLock);
    isClosing = true;
    cancelPendingUpdate();
}

PellmoraAudioProcessor::RawParameterValues::RawParameterValues (juce::AudioProcessorValueTreeState& state)
    : ampModel (*state.getRawParameterValue (ParameterId::ampModel)),
      bass (*state.getRawParameterValue (ParameterId::bass)),
      mid (*state.getRawParameterValue (ParameterId::mid)),
      treble (*state.getRawParameterValue (ParameterId::treble)),
      gain (*state.getRawParameterValue (ParameterId::gain)),
      cab (*state.getRawParameterValue (ParameterId::cab)),
      volume (*state.getRawParameterValue (ParameterId::volume)),
      bypass (*state.getRawParameterValue (ParameterId::bypass))
{
}

//==============================================================================
const juce::String PellmoraAudioProcessor::getName() const { return "PELLMORA"; }

double PellmoraAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool PellmoraAudioProcessor::acceptsMidi() const            { return false; }
bool PellmoraAudioProcessor::producesMidi() const           { return false; }
bool PellmoraAudioProcessor::isMidiEffect() const           { return false; }

juce::AudioProcessorEditor* PellmoraAudioProcessor::createEditor() { return new PellmoraAudioProcessorEditor (*this); }
bool PellmoraAudioProcessor::hasEditor() const                     { return true; }

int PellmoraAudioProcessor::getNumPrograms()                                 { return 1; }
int PellmoraAudioProcessor::getCurrentProgram()                              { return 0; }
void PellmoraAudioProcessor::setCurrentProgram (int)                         {}
const juce::String PellmoraAudioProcessor::getProgramName (int)              { return {}; }
void PellmoraAudioProcessor::changeProgramName (int, const juce::String&)    {}

bool PellmoraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();

    return (input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo())
        && layouts.getMainOutputChannelSet() == input;
}

//==============================================================================
void PellmoraAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    cabinetResponses.prepare (sampleRate);

    chain.prepare ({ sampleRate, (juce::uint32) samplesPerBlock, (juce::uint32) getTotalNumOutputChannels() },
                   highQualityStageIsWanted());
    highQualityStageLatency = chain.getHighQualityLatency();
    noiseGate.prepare (sampleRate);
    tuner.prepare (sampleRate, samplesPerBlock);
    tunerFadeSamples = juce::jmax (1, juce::roundToInt (sampleRate * 0.003));
    reportAmpStageLatency();

    const auto cabIndex = (int) parameterValues.cab.load();

    updateCabFilters (cabIndex);
    loadCabinetForPreparation (cabIndex);
    lastBlockWasOffline = isNonRealtime();
    publishRingingTail();
}

void PellmoraAudioProcessor::releaseResources()
{
    audioThreadRequests->whileNotForwarding ([this]
    {
        messageThreadWorkWanted = false;
        cancelPendingUpdate();
    });

    cabinetResponses.release();
    lastCabIndex = -1;
}

// The host calls this when playback stops or jumps, on whichever thread it likes, the audio
// thread included, but never during a block: nothing of the sound before may ring on.
void PellmoraAudioProcessor::reset()
{
    chain.reset();
    noiseGate.reset();
}

//==============================================================================
// The parameters as the chain plays them: the voice from its choice index, the knobs as they
// are, the amp stage the quality asks for, and the cabinet as its response stands now.
AmpChain::Settings PellmoraAudioProcessor::readChainSettings() const noexcept
{
    return { ampVoiceFromIndex ((int) parameterValues.ampModel.load()),
             parameterValues.gain.load(),
             { parameterValues.bass.load(), parameterValues.mid.load(), parameterValues.treble.load() },
             parameterValues.volume.load(),
             highQualityStageIsWanted(),
             cabinetResponses.isResponseActive() };
}

void PellmoraAudioProcessor::updateCabFilters (int cabIndex) noexcept
{
    chain.setCabinetVoicing (cabinetVoicingFor (cabIndex));
}

//==============================================================================
void PellmoraAudioProcessor::loadCabinetForPreparation (int cabIndex)
{
    lastCabIndex = cabIndex;
    cabinetResponses.loadNow (cabIndex);
}

// While the host renders offline, the render runs ahead of the message thread, so a response
// read there would start at a moment that differs from one render to the next. Blocking is
// allowed here, so the response is read and made active before this block is processed, every
// time, even when it is the one already playing.
void PellmoraAudioProcessor::setUpCabinetForOfflineRender (int cabIndex)
{
    lastCabIndex = cabIndex;
    cabinetResponses.loadNow (cabIndex, true);
}

void PellmoraAudioProcessor::reloadImpulseResponse()
{
    if (cabinetResponses.requestReload (lastCabIndex.load()))
        triggerAsyncUpdate();
}

void PellmoraAudioProcessor::handleAsyncUpdate()
{
    const juce::ScopedLock loaderTurn (loaderLock);

    if (isClosing)
        return;

    reportAmpStageLatency();
    cabinetResponses.loadRequestedCabinet();
}

void PellmoraAudioProcessor::forwardAudioThreadRequests()
{
    if (messageThreadWorkWanted.exchange (false))
        triggerAsyncUpdate();
}

void PellmoraAudioProcessor::takeWaitingImpulseResponse()
{
    // An offline render has set its cabinet up itself (see setUpCabinetForOfflineRender).
    if (cabinetResponses.takeWaitingResponse (isNonRealtime(), lastCabIndex.load()))
        askMessageThread();
}

//==============================================================================
void PellmoraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    // The tuner hears the guitar as it comes in, bypassed or not.
    tuner.capture (buffer, getTotalNumInputChannels());

    playThroughChain (buffer);
    muteWhileTuning (buffer);
}

void PellmoraAudioProcessor::playThroughChain (juce::AudioBuffer<float>& buffer)
{
    takeWaitingImpulseResponse();

    if (parameterValues.bypass.load() > 0.5f)
        return;

    // A render that has just gone offline sets its cabinet up again, the offline way.
    if (isNonRealtime() && ! lastBlockWasOffline)
        lastCabIndex = -1;

    lastBlockWasOffline = isNonRealtime();

    const auto cabIndex = (int) parameterValues.cab.load();
    auto settings = readChainSettings();

    if (cabIndex != lastCabIndex.load())
    {
        updateCabFilters (cabIndex);

        if (isNonRealtime())
        {
            setUpCabinetForOfflineRender (cabIndex);
        }
        else
        {
            cabinetResponses.requestCabinet (cabIndex);
            askMessageThread();
        }

        lastCabIndex.store (cabIndex);
    }

    // Read after the cabinet change: an offline render has just made its new response active.
    settings.cabinetResponse = cabinetResponses.isResponseActive();

    // The host hears of a new latency from the message thread, never from the audio thread.
    if (settings.highQuality != chain.isHighQualityRunning()
        && (settings.highQuality ? highQualityStageLatency.load() : 0) != reportedLatency.load())
        askMessageThread();

    gateInput (buffer);

    chain.process (settings, buffer);

    publishRingingTail();
}

//==============================================================================
// Before the amp's input gain, keyed by the guitar's own level; while it is off it is not run
// at all, so the chain plays exactly what it did before there was a gate. What it still holds
// then is from before it was switched off, so it starts again from rest, closed, as it does
// after a preparation.
void PellmoraAudioProcessor::gateInput (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto setting = noiseGateSetting.load();

    if (setting != NoiseGateSetting::off && ! noiseGateRunning)
        noiseGate.reset();

    noiseGateRunning = setting != NoiseGateSetting::off;

    if (noiseGateRunning)
        noiseGate.process (buffer, getNoiseGateCloseLevelDb (setting));
}

bool PellmoraAudioProcessor::isAtRest() const noexcept
{
    return (! noiseGateRunning || noiseGate.isAtRest()) && chain.isAtRest()
        && getRequestedCabinet() < 0 && ! isImpulseResponseWaiting()
        && ! cabinetResponses.getDesignedCabinet().isRendering();
}

void PellmoraAudioProcessor::setNoiseGate (NoiseGateSetting newSetting)
{
    noiseGateSetting = newSetting;
    noteNonParameterChange();
}

// The chain keeps playing under the mute, so that the sound comes back as it would be now;
// the block that mutes or lets it through fades over 3 ms, so neither clicks. With the tuner
// closed this touches nothing.
void PellmoraAudioProcessor::muteWhileTuning (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto muting = tuner.isMuting();

    if (! muting && ! mutedForTuner)
        return;

    const auto numSamples = buffer.getNumSamples();

    if (muting == mutedForTuner)
    {
        buffer.clear();
        return;
    }

    const auto fade = juce::jmin (numSamples, tunerFadeSamples);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        buffer.applyGainRamp (channel, 0, fade, muting ? 1.0f : 0.0f, muting ? 0.0f : 1.0f);

        if (muting)
            buffer.clear (channel, fade, numSamples - fade);
    }

    mutedForTuner = muting;
}

void PellmoraAudioProcessor::setTunerReference (int referenceHz)
{
    tuner.setReferenceHz (referenceHz);
    noteNonParameterChange();
}

void PellmoraAudioProcessor::setTunerMutes (bool shouldMute)
{
    tuner.setMutesWhileOpen (shouldMute);
    noteNonParameterChange();
}

// Not a parameter, so the host learns from this that the session has something to save.
void PellmoraAudioProcessor::noteNonParameterChange()
{
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

// Read by the CLAP's tail extension on any thread; follows every change of cabinet, response,
// rate and amp stage from the block after it.
void PellmoraAudioProcessor::publishRingingTail() noexcept
{
    ringingTailSamples = chain.getRingingSamples (cabinetResponses.isResponseActive());
}

//==============================================================================
bool PellmoraAudioProcessor::highQualityStageIsWanted() const noexcept
{
    return usesHighQualityStage (ampQuality.load(), isNonRealtime());
}

// The latency the host compensates follows the stage that runs; JUCE's wrappers pass the
// change on to the host from whichever thread reports it, but never from the audio thread,
// which asks for this through the asynchronous update instead.
void PellmoraAudioProcessor::reportAmpStageLatency()
{
    const auto latency = highQualityStageIsWanted() ? highQualityStageLatency.load() : 0;
    reportedLatency = latency;
    setLatencySamples (latency);
}

void PellmoraAudioProcessor::setAmpQuality (AmpQuality newQuality)
{
    ampQuality = newQuality;
    reportAmpStageLatency();
    noteNonParameterChange();
}

//==============================================================================
void PellmoraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();

    if (! state.isValid())
        return;

    // Standard writes nothing, so a Standard session saves exactly what it always did.
    if (const auto quality = ampQuality.load(); quality != AmpQuality::standard)
        state.setProperty (ampQualityProperty, ampQualityToPropertyText (quality), nullptr);

    if (const auto gate = noiseGateSetting.load(); gate != NoiseGateSetting::off)
        state.setProperty (noiseGateProperty, noiseGateToPropertyText (gate), nullptr);

    if (const auto reference = tuner.getReferenceHz(); reference != defaultTunerReferenceHz)
        state.setProperty (tunerReferenceProperty, tunerReferenceToPropertyText (reference), nullptr);

    if (const auto mutes = tuner.mutesWhileOpen(); mutes != defaultTunerMutes)
        state.setProperty (tunerMuteProperty, tunerMuteToPropertyText (mutes), nullptr);

    // Written only while a design plays, as its numbers: any machine renders it again.
    if (const auto design = getCabinetDesign())
        state.appendChild (cabinetDesignToState (*design), nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void PellmoraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (const auto xml = readStateXml (data, sizeInBytes, apvts.state.getType().toString()))
    {
        auto restored = juce::ValueTree::fromXml (*xml);
        ampQuality = ampQualityFromPropertyText (restored.getProperty (ampQualityProperty).toString());
        restored.removeProperty (ampQualityProperty, nullptr);   // kept in ampQuality alone
        noiseGateSetting = noiseGateFromPropertyText (restored.getProperty (noiseGateProperty).toString());
        restored.removeProperty (noiseGateProperty, nullptr);
        tuner.setReferenceHz (tunerReferenceFromPropertyText (restored.getProperty (tunerReferenceProperty).toString()));
        restored.removeProperty (tunerReferenceProperty, nullptr);
        tuner.setMutesWhileOpen (tunerMuteFromPropertyText (restored.getProperty (tunerMuteProperty).toString()));
        restored.removeProperty (tunerMuteProperty, nullptr);
        restoreCabinetDesign (restored);
        makeRestoredParametersSafe (restored, apvts);
        apvts.replaceState (restored);
    }

    // Every restore sets the cabinet up again at the next block, even an ignored one.
    lastCabIndex = -1;
    reportAmpStageLatency();
}

// A session without a design ends the one playing; a damaged design plays mended, and the
// window says what was mended. The design's child is kept out of the parameter tree.
void PellmoraAudioProcessor::restoreCabinetDesign (juce::ValueTree& restored)
{
    const auto designState = restored.getChildWithName (cabinetDesignStateType);

    for (auto child = restored.getChildWithName (cabinetDesignStateType); child.isValid();
         child = restored.getChildWithName (cabinetDesignStateType))
        restored.removeChild (child, nullptr);

    auto& designed = cabinetResponses.getDesignedCabinet();

    if (! designState.isValid())
    {
        if (designed.getInUse())
        {
            designed.stop();
            cabinetDesignChanges.sendChangeMessage();
        }

        return;
    }

    // A design that names no cabinet plays as the one the session chose.
    const auto cabChild = restored.getChildWithProperty ("id", ParameterId::cab);
    const auto sessionCab = parseFiniteNumber (cabChild.getProperty ("value").toString());
    // The session's own value may be anything a damaged file holds: brought inside the cabinets
    // before it becomes a whole number.
    const auto cab = sessionCab ? juce::jlimit (0.0, (double) cabinets.size() - 1.0, *sessionCab) : (double) parameterValues.cab.load();
    const auto mended = cabinetDesignFromState (designState, (int) cab);

    designed.play (mended.sessionDesign);

    {
        const juce::ScopedLock scope (cabinetDesignNoticeLock);
        cabinetDesignNotice = mended.mended;
    }

    cabinetDesignChanges.sendChangeMessage();
}

juce::String PellmoraAudioProcessor::takeCabinetDesignNotice()
{
    const juce::ScopedLock scope (cabinetDesignNoticeLock);
    return std::exchange (cabinetDesignNotice, {});
}

void PellmoraAudioProcessor::useCabinetDesign (const CabinetDesign& design, std::optional<int> asCabinet)
{
    auto& designed = cabinetResponses.getDesignedCabinet();

    // Automation may have moved "cab" since the designer opened: the design stays where it was.
    if (! asCabinet)
        asCabinet = designed.getInUse() ? designed.getInUse()->cabIndex : (int) parameterValues.cab.load();

    // The render thread hands the response over once it is rendered; a cabinet the design moves
    // away from is not playing, and reads its files when it is chosen again.
    designed.play ({ *asCabinet, design });
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
    cabinetDesignChanges.sendChangeMessage();
}

void PellmoraAudioProcessor::endCabinetDesign()
{
    auto& designed = cabinetResponses.getDesignedCabinet();
    const auto ended = designed.getInUse();
    designed.stop();

    if (ended && ended->cabIndex == lastCabIndex.load())
        reloadImpulseResponse();

    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
    cabinetDesignChanges.sendChangeMessage();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PellmoraAudioProcessor();
}
