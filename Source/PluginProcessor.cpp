#include "PluginProcessor.h"

#include "AmpVoice.h"
#include "Cabinets.h"
#include "ImpulseResponseFile.h"
#include "PluginEditor.h"
#include "PluginFolders.h"
#include "StateText.h"

#include <cmath>

namespace
{
// The loader makes a response ready before it knows which layout it will play in; the buses
// never have more channels than this, and a mono layout simply leaves the second one idle.
constexpr int maximumChannels = 2;

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    const juce::NormalisableRange<float> knobRange { 0.0f, 10.0f, 0.01f, 1.0f };

    auto knob = [&knobRange] (const char* id, const char* name, float defaultValue)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, name, knobRange, defaultValue);
    };

    return {
        std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "amp_model", 0 }, "Amp Model",
                                                      juce::StringArray { "Clean", "Full", "Hi-Gain" }, 0),
        knob ("bass", "Bass", 5.0f),
        knob ("mid", "Mid", 5.0f),
        knob ("treble", "Treble", 5.0f),
        knob ("gain", "Gain", 4.0f),
        std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "cab", 0 }, "Cab", getCabinetNames(), 1),
        knob ("volume", "Volume", 7.0f),
        std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bypass", 0 }, "Bypass", false),
    };
}

float knobToToneGain (float knobValue) noexcept
{
    return juce::Decibels::decibelsToGain (24.0f * juce::jlimit (0.0f, 1.0f, knobValue / 10.0f) - 12.0f);
}

// The filter designs only hold below Nyquist; at very low host rates the corners move down
// with it instead of turning the filters unstable.
float cornerBelowNyquist (float frequency, double sampleRate) noexcept
{
    return juce::jmin (frequency, 0.45f * (float) sampleRate);
}

using FilterDesign = juce::dsp::IIR::ArrayCoefficients<float>;

// Both filters of a pair read one coefficient object, made here once. From then on the
// coefficients are rewritten in place, so moving a knob never allocates on the audio thread.
template <typename Filters>
void shareOneCoefficientObject (Filters& filters)
{
    const juce::dsp::IIR::Coefficients<float>::Ptr shared (new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f,
                                                                                                     1.0f, 0.0f, 0.0f));
    for (auto& filter : filters)
        filter.coefficients = shared;
}

// The same numbers JUCE's coefficient factories give, written into the pair's shared object.
template <typename Filters>
void setCoefficients (Filters& filters, const std::array<float, 6>& design) noexcept
{
    jassert (filters[0].coefficients == filters[1].coefficients);
    *filters[0].coefficients = design;
}

const juce::Identifier parameterIdProperty { "id" };
const juce::Identifier parameterValueProperty { "value" };

// JUCE's number parser adds up an exponent's digits in an int, which overflows (undefined
// behaviour) from ten digits on. No value this plug-in writes has more than two, so text with
// more than four is not a number here and never reaches that parser.
bool hasRunawayExponent (const juce::var& value)
{
    if (! value.isString())
        return false;

    const auto text = value.toString();
    const auto exponentStart = text.indexOfAnyOf ("eE");

    if (exponentStart < 0)
        return false;

    const auto digits = text.substring (exponentStart + 1).trimCharactersAtStart ("+-").trimCharactersAtStart ("0");
    return digits.initialSectionContainingOnly ("0123456789").length() > 4;
}

// A restored state must never hand a parameter a value that is not a number: JUCE's range
// clamping lets NaN through, and the audio would stay NaN from the next block on. Such a
// value is treated like a missing one, so the parameter takes its default.
void dropNonFiniteParameterValues (juce::ValueTree& state)
{
    for (auto child : state)
    {
        if (! child.hasProperty (parameterValueProperty))
            continue;

        const auto& value = child.getProperty (parameterValueProperty);

        if (hasRunawayExponent (value) || ! std::isfinite ((float) value))
            child.removeProperty (parameterValueProperty, nullptr);
    }
}

// A state that does not mention a parameter leaves that parameter where it is; JUCE would
// otherwise reset it to its default when it gives the parameter a fresh child.
void keepParametersMissingFrom (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& apvts)
{
    for (auto* parameter : apvts.processor.getParameters())
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr || state.getChildWithProperty (parameterIdProperty, ranged->getParameterID()).isValid())
            continue;

        juce::ValueTree child ("PARAM");
        child.setProperty (parameterIdProperty, ranged->getParameterID(), nullptr);
        child.setProperty (parameterValueProperty, ranged->convertFrom0to1 (ranged->getValue()), nullptr);
        state.appendChild (child, nullptr);
    }
}
}

//==============================================================================
PellmoraAudioProcessor::PellmoraAudioProcessor()
    : AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                       .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "Parameters", createParameterLayout())
{
    for (auto* filters : { &bassFilters, &midFilters, &trebleFilters,
                           &cabHighPassFilters, &cabLowPassFilters, &cabPeakFilters })
        shareOneCoefficientObject (*filters);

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
    : ampModel (*state.getRawParameterValue ("amp_model")),
      bass (*state.getRawParameterValue ("bass")),
      mid (*state.getRawParameterValue ("mid")),
      treble (*state.getRawParameterValue ("treble")),
      gain (*state.getRawParameterValue ("gain")),
      cab (*state.getRawParameterValue ("cab")),
      volume (*state.getRawParameterValue ("volume")),
      bypass (*state.getRawParameterValue ("bypass"))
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
    currentSampleRate = sampleRate;

    toneStack.reset();
    cabVoicing.reset();

    const juce::dsp::ProcessSpec processSpec { sampleRate,
                                               (juce::uint32) samplesPerBlock,
                                               (juce::uint32) getTotalNumOutputChannels() };
    compressor.prepare (processSpec);

    convolution.prepare (processSpec);

    highQualityAmpStage.prepare ((int) processSpec.numChannels, samplesPerBlock);
    highQualityStageLatency = highQualityAmpStage.getLatencyInSamples();
    ampStageSwitchScratch.setSize ((int) processSpec.numChannels, samplesPerBlock);
    highQualityStageRunning = highQualityStageIsWanted();
    reportAmpStageLatency();

    const auto cabIndex = (int) parameterValues.cab.load();

    updateToneStack();
    updateCabFilters (cabIndex);
    configureCompressor ((int) parameterValues.ampModel.load());
    loadCabinetForPreparation (cabIndex);
    lastBlockWasOffline = isNonRealtime();
}

void PellmoraAudioProcessor::releaseResources()
{
    audioThreadRequests->whileNotForwarding ([this]
    {
        messageThreadWorkWanted = false;
        cancelPendingUpdate();
    });

    irReady = false;

    {
        const juce::SpinLock::ScopedLockType lock (irHandoffLock);
        freeRetiredHandOverLocked();
        pendingIR.reset();
        pendingIRPath.clear();
        pendingIRIsEmpty = false;
    }

    irLoaded = false;
    loadedIRPath.clear();
    lastCabIndex = -1;
}

void PellmoraAudioProcessor::configureCompressor (int ampModel)
{
    const auto& dynamics = dynamicsForAmpVoice (ampModel);

    compressor.setThreshold (dynamics.thresholdDb);
    compressor.setRatio (dynamics.ratio);
    compressor.setAttack (dynamics.attackMs);
    compressor.setRelease (dynamics.releaseMs);
}

//==============================================================================
void PellmoraAudioProcessor::updateToneStack()
{
    const auto bassGain = knobToToneGain (parameterValues.bass.load());
    const auto midGain = knobToToneGain (parameterValues.mid.load());
    const auto trebleKnob = parameterValues.treble.load();
    const auto sampleRate = currentSampleRate.load();

    setCoefficients (bassFilters, FilterDesign::makeLowShelf (sampleRate, cornerBelowNyquist (130.0f, sampleRate),
                                                              0.707f, bassGain));
    setCoefficients (midFilters, FilterDesign::makePeakFilter (sampleRate, cornerBelowNyquist (850.0f, sampleRate),
                                                               0.8f, midGain));
    setCoefficients (trebleFilters, FilterDesign::makeHighShelf (sampleRate, cornerBelowNyquist (3100.0f, sampleRate),
                                                                 0.707f, knobToToneGain (trebleKnob)));
}

void PellmoraAudioProcessor::updateCabFilters (int cabIndex)
{
    const auto* cabinet = findCabinet (cabIndex);
    const auto& voicing = cabinet != nullptr ? cabinet->voicing : fallbackCabinetVoicing;
    const auto fs = (float) currentSampleRate.load();

    setCoefficients (cabHighPassFilters, FilterDesign::makeHighPass (fs, cornerBelowNyquist (voicing.highPassHz, fs)));
    setCoefficients (cabLowPassFilters, FilterDesign::makeLowPass (fs, cornerBelowNyquist (voicing.lowPassHz, fs)));
    setCoefficients (cabPeakFilters, FilterDesign::makePeakFilter (fs, cornerBelowNyquist (voicing.peakHz, fs), voicing.peakQ,
                                                                   std::pow (10.0f, voicing.peakGainDb / 20.0f)));
}

//==============================================================================
juce::Array<juce::File> PellmoraAudioProcessor::findCabIRFiles (int cabIndex)
{
    const auto* cabinet = findCabinet (cabIndex);

    if (cabinet == nullptr || cabinet->impulseResponseFileName == nullptr)
        return {};

    juce::Array<juce::File> files;

    const auto playersFile = getUserImpulseResponseFolder().getChildFile (cabinet->impulseResponseFileName);
    if (playersFile.existsAsFile())
        files.add (playersFile);

    juce::Array<juce::File> otherFolders { getDevelopmentFolder().getChildFile (impulseResponseFolderName),
                                           juce::File::getCurrentWorkingDirectory().getChildFile (impulseResponseFolderName) };

    const auto bundleResources = getOwnBundleResourcesFolder();
    if (bundleResources != juce::File())
        otherFolders.add (bundleResources.getChildFile (impulseResponseFolderName));

    for (const auto& folder : otherFolders)
    {
        const auto candidate = folder.getChildFile (cabinet->impulseResponseFileName);

        if (candidate.existsAsFile())
        {
            files.add (candidate);
            break;
        }
    }

    return files;
}

juce::File PellmoraAudioProcessor::findCabIRFile (int cabIndex)
{
    return findCabIRFiles (cabIndex)[0];
}

std::optional<ImpulseResponse> PellmoraAudioProcessor::readUsableResponse (const juce::File& file) const
{
    auto response = readImpulseResponseFile (file);

    if (! response.has_value() || ! fitsAtProcessingRate (*response, currentSampleRate.load()))
        return std::nullopt;

    return response;
}

void PellmoraAudioProcessor::loadCabinetForPreparation (int cabIndex)
{
    lastCabIndex = cabIndex;

    // A file of the player's that cannot be read or breaks the limits is passed over as if it
    // were missing; when the folders' own file is refused too, the voicing filters play.
    for (const auto& file : findCabIRFiles (cabIndex))
    {
        if (irLoaded && loadedIRPath == file.getFullPathName())
            return;

        if (auto found = readUsableResponse (file))
        {
            // Installed at once rather than faded in, so the very first block already sounds
            // through the cabinet.
            convolution.loadImpulseResponse (std::make_unique<CabinetResponse> (*found->buffer, found->sampleRate,
                                                                                convolution.getPreparedSampleRate(),
                                                                                convolution.getPreparedNumChannels()));
            loadedIRPath = file.getFullPathName();
            irLoaded = true;
            return;
        }
    }

    irLoaded = false;
    loadedIRPath.clear();
}

juce::File PellmoraAudioProcessor::getUserImpulseResponseFolder()
{
    return getUserDataFolder().getChildFile (impulseResponseFolderName);
}

void PellmoraAudioProcessor::reloadImpulseResponse()
{
    const auto cabIndex = lastCabIndex.load();

    // Nothing is playing yet: the next preparation or block reads the folders anyway. A change
    // the audio thread has just asked for wins over this request, which may name the cabinet
    // it replaces.
    if (cabIndex < 0)
        return;

    auto noRequest = -1;

    if (pendingCabIndex.compare_exchange_strong (noRequest, cabIndex))
        triggerAsyncUpdate();
}

// While the host renders offline, the render runs ahead of the message thread and of the
// convolution's own loader, so a response prepared there would start at a moment that differs
// from one render to the next. Blocking is allowed here, so the response is read and made
// active before this block is processed, every time, even when it is the one already playing.
void PellmoraAudioProcessor::setUpCabinetForOfflineRender (int cabIndex)
{
    irLoaded = false;
    loadedIRPath.clear();
    loadCabinetForPreparation (cabIndex);
}

void PellmoraAudioProcessor::handleAsyncUpdate()
{
    const juce::ScopedLock loaderTurn (loaderLock);

    if (isClosing)
        return;

    reportAmpStageLatency();

    const auto cabIndex = pendingCabIndex.exchange (-1);

    if (cabIndex < 0)
        return;

    const auto files = findCabIRFiles (cabIndex);

    if (files.isEmpty())
    {
        const juce::SpinLock::ScopedLockType lock (irHandoffLock);
        freeRetiredHandOverLocked();
        pendingIR.reset();
        pendingIRPath.clear();
        pendingIRIsEmpty = true;
        irReady = true;
        return;
    }

    // A player's file that cannot be read, or would be too long at the processing rate, is
    // passed over; when the folders' own file is refused too, the response playing stays.
    // The response is made ready to play here, before the lock: the audio thread only swaps it in.
    for (const auto& file : files)
    {
        if (auto found = readUsableResponse (file))
        {
            auto response = std::make_unique<CabinetResponse> (*found->buffer, found->sampleRate, currentSampleRate.load(),
                                                               maximumChannels);
            const juce::SpinLock::ScopedLockType lock (irHandoffLock);
            freeRetiredHandOverLocked();
            pendingIR = std::move (response);
            pendingIRPath = file.getFullPathName();
            pendingIRIsEmpty = false;
            irReady = true;
            return;
        }
    }
}

void PellmoraAudioProcessor::forwardAudioThreadRequests()
{
    if (messageThreadWorkWanted.exchange (false))
        triggerAsyncUpdate();
}

void PellmoraAudioProcessor::freeRetiredHandOverLocked()
{
    retiredIR.reset();
    retiredIRPath.clear();
}

void PellmoraAudioProcessor::takeWaitingImpulseResponse()
{
    if (! irReady.load())
        return;

    // The audio thread only tries the lock: it must never wait for the loader. Nothing is
    // allocated or freed here: the ready response moves into the convolution, and whatever
    // the hand-over replaces stays in the mailbox for the message thread to free.
    const juce::SpinLock::ScopedTryLockType lock (irHandoffLock);

    if (! lock.isLocked())
        return;

    // A response made for the rate before a new preparation is never played; the loader makes
    // it again for this rate.
    if (pendingIR != nullptr && pendingIR->processingRate != convolution.getPreparedSampleRate())
    {
        retiredIR = std::move (pendingIR);
        pendingIRPath.clear();
        irReady = false;
        pendingCabIndex.store (lastCabIndex.load());
        askMessageThread();
        return;
    }

    // An offline render has set its cabinet up itself (see setUpCabinetForOfflineRender): the
    // hand-over is only retired then.
    const auto offline = isNonRealtime();
    const auto takesResponse = ! offline && ! pendingIRIsEmpty && pendingIR != nullptr;

    if (! offline && (pendingIRIsEmpty || takesResponse))
    {
        retiredIRPath.swapWith (loadedIRPath);
        loadedIRPath.swapWith (pendingIRPath);   // the loader leaves the path empty for "no response"
        irLoaded = takesResponse;
    }

    retiredIR = takesResponse ? convolution.fadeTo (std::move (pendingIR)) : std::move (pendingIR);
    pendingIRPath.clear();
    pendingIRIsEmpty = false;
    irReady = false;
}

//==============================================================================
void PellmoraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    takeWaitingImpulseResponse();

    if (parameterValues.bypass.load() > 0.5f)
        return;

    // A render that has just gone offline sets its cabinet up again, the offline way.
    if (isNonRealtime() && ! lastBlockWasOffline)
        lastCabIndex = -1;

    lastBlockWasOffline = isNonRealtime();

    const auto ampModel = (int) parameterValues.ampModel.load();
    const auto cabIndex = (int) parameterValues.cab.load();
    const auto gain = parameterValues.gain.load();
    const auto volume = parameterValues.volume.load();

    updateToneStack();
    configureCompressor (ampModel);

    if (cabIndex != lastCabIndex.load())
    {
        updateCabFilters (cabIndex);

        if (isNonRealtime())
        {
            setUpCabinetForOfflineRender (cabIndex);
        }
        else
        {
            pendingCabIndex.store (cabIndex);
            askMessageThread();
        }

        lastCabIndex.store (cabIndex);
    }

    const auto voice = computeAmpVoiceSettings (ampModel, gain);
    const auto highQuality = highQualityStageIsWanted();

    if (highQuality == highQualityStageRunning)
        processAmpStage (highQuality, ampModel, voice, buffer);
    else
        switchAmpStage (highQuality, ampModel, voice, buffer);

    juce::dsp::AudioBlock<float> block (buffer);

    toneStack.process ({ &bassFilters, &midFilters, &trebleFilters }, block);

    compressor.process (block, voice.makeupGain);

    if (irLoaded)
    {
        convolution.process (block);
    }
    else
    {
        cabVoicing.process ({ &cabHighPassFilters, &cabPeakFilters, &cabLowPassFilters }, block);
    }

    buffer.applyGain (volumeKnobToGain (volume));
}

//==============================================================================
void PellmoraAudioProcessor::processStandardAmpStage (int ampModel, const AmpVoiceSettings& voice, juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        applyInputGainAndWaveshaper (ampModel, voice, buffer.getWritePointer (channel), buffer.getNumSamples());
}

void PellmoraAudioProcessor::processAmpStage (bool highQuality, int ampModel, const AmpVoiceSettings& voice,
                                              juce::AudioBuffer<float>& buffer)
{
    if (highQuality)
        highQualityAmpStage.process (ampModel, voice, juce::dsp::AudioBlock<float> (buffer));
    else
        processStandardAmpStage (ampModel, voice, buffer);
}

// Both stages run over the block of the switch and the output fades from one to the other, so
// the switch sounds like a short fade rather than a jump by the high-quality stage's latency.
void PellmoraAudioProcessor::switchAmpStage (bool toHighQuality, int ampModel, const AmpVoiceSettings& voice,
                                             juce::AudioBuffer<float>& buffer)
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (toHighQuality)
        highQualityAmpStage.reset();   // its filters still hold the moment it was switched off

    highQualityStageRunning = toHighQuality;

    if ((toHighQuality ? highQualityStageLatency.load() : 0) != reportedLatency.load())
        askMessageThread();

    // A host may deliver more than it announced; such a block switches without the fade.
    if (numChannels > ampStageSwitchScratch.getNumChannels() || numSamples > ampStageSwitchScratch.getNumSamples())
    {
        processAmpStage (toHighQuality, ampModel, voice, buffer);
        return;
    }

    juce::AudioBuffer<float> outgoing (ampStageSwitchScratch.getArrayOfWritePointers(), numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        outgoing.copyFrom (channel, 0, buffer, channel, 0, numSamples);

    processAmpStage (! toHighQuality, ampModel, voice, outgoing);
    processAmpStage (toHighQuality, ampModel, voice, buffer);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        buffer.applyGainRamp (channel, 0, numSamples, 0.0f, 1.0f);
        outgoing.applyGainRamp (channel, 0, numSamples, 1.0f, 0.0f);
        buffer.addFrom (channel, 0, outgoing, channel, 0, numSamples);
    }
}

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

    // Not a parameter, so the host learns from this that the session has something to save.
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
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

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void PellmoraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (const auto xml = isStateTextSafeToParse (data, sizeInBytes) ? getXmlFromBinary (data, sizeInBytes) : nullptr)
    {
        if (xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        {
            auto restored = juce::ValueTree::fromXml (*xml);
            ampQuality = ampQualityFromPropertyText (restored.getProperty (ampQualityProperty).toString());
            restored.removeProperty (ampQualityProperty, nullptr);   // kept in ampQuality alone
            dropNonFiniteParameterValues (restored);
            keepParametersMissingFrom (restored, apvts);
            apvts.replaceState (restored);
        }
    }

    // Every restore sets the cabinet up again at the next block, even an ignored one.
    lastCabIndex = -1;
    reportAmpStageLatency();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PellmoraAudioProcessor();
}
