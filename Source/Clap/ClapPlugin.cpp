#include "ClapPlugin.h"

#include "ClapExtensions.h"
#include "ClapEditorWindow.h"
#include "RingingTail.h"

#include <cstring>

namespace
{
bool initPlugin (const ClapAbi::Plugin* plugin)  { return ClapPlugin::from (plugin).init(); }
void destroyPlugin (const ClapAbi::Plugin* plugin) { delete &ClapPlugin::from (plugin); }

bool activatePlugin (const ClapAbi::Plugin* plugin, double sampleRate, std::uint32_t, std::uint32_t maxFrames)
{
    return ClapPlugin::from (plugin).activate (sampleRate, maxFrames);
}

void deactivatePlugin (const ClapAbi::Plugin* plugin)  { ClapPlugin::from (plugin).deactivate(); }
bool startProcessing (const ClapAbi::Plugin*)          { return true; }
void stopProcessing (const ClapAbi::Plugin*)           {}
void resetPlugin (const ClapAbi::Plugin* plugin)       { ClapPlugin::from (plugin).reset(); }

std::int32_t processPlugin (const ClapAbi::Plugin* plugin, const ClapAbi::Process* process)
{
    return process != nullptr ? ClapPlugin::from (plugin).process (*process) : ClapAbi::processError;
}

const void* getPluginExtension (const ClapAbi::Plugin*, const char* extensionId)
{
    return extensionId != nullptr ? ClapExtensions::find (extensionId) : nullptr;
}

void onPluginMainThread (const ClapAbi::Plugin* plugin)  { ClapPlugin::from (plugin).onMainThread(); }

// The host's main thread is JUCE's message thread: the processor, its editor and everything it
// hands to the message loop belong to that thread.
std::unique_ptr<juce::AudioProcessor> createProcessorOnMainThread()
{
    // createPluginFilter is the plug-in's creation function, as every JUCE format calls it.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    return std::unique_ptr<juce::AudioProcessor> (createPluginFilter());
}

juce::AudioProcessor::BusesLayout makeMainLayout (int numChannels)
{
    const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    return layout;
}
}

//==============================================================================
ClapPlugin::ClapPlugin (const ClapAbi::Host& hostIn, const ClapAbi::PluginDescriptor& descriptor)
    : host (hostIn),
      clapPlugin { &descriptor, this, initPlugin, destroyPlugin, activatePlugin, deactivatePlugin,
                   startProcessing, stopProcessing, resetPlugin, processPlugin, getPluginExtension,
                   onPluginMainThread },
      processor (createProcessorOnMainThread()),
      ringingTail (dynamic_cast<const RingingTail*> (processor.get())),
      parameters (*processor),
      reportedLatency ((std::uint32_t) juce::jmax (0, processor->getLatencySamples()))
{
    processor->addListener (this);
}

ClapPlugin::~ClapPlugin()
{
    editorWindow.reset();

    if (active)
        deactivate();

    processor->removeListener (this);
    processor.reset();
    eventLoopAttachment.reset();
}

bool ClapPlugin::init()
{
    eventLoopAttachment = std::make_unique<ClapHostEventLoop::Attachment> (host);
    return true;
}

//==============================================================================
int ClapPlugin::getMainChannelCount() const
{
    return processor->getMainBusNumOutputChannels();
}

bool ClapPlugin::selectMainChannelCount (int numChannels)
{
    return ! active && processor->setBusesLayout (makeMainLayout (numChannels));
}

//==============================================================================
bool ClapPlugin::activate (double sampleRate, std::uint32_t maxFrames)
{
    if (active || sampleRate <= 0.0 || maxFrames == 0 || maxFrames > (std::uint32_t) std::numeric_limits<int>::max())
        return false;

    processor->setRateAndBufferSizeDetails (sampleRate, (int) maxFrames);
    processor->prepareToPlay (sampleRate, (int) maxFrames);
    preparedMaxFrames = maxFrames;
    active = true;

    // The one moment a host lets a plug-in's latency change.
    latencyChanged = false;
    reportLatencyToHost();

    noticeTail();
    return true;
}

void ClapPlugin::deactivate()
{
    if (! active)
        return;

    processor->releaseResources();
    active = false;
}

void ClapPlugin::reset()
{
    processor->reset();
}

std::int32_t ClapPlugin::process (const ClapAbi::Process& block)
{
    // The processor reads its parameters once per block, so every value sent with the block
    // applies to all of it.
    if (block.inEvents != nullptr)
        parameters.applyHostEvents (*block.inEvents);

    if (block.outEvents != nullptr)
        parameters.sendEditorChanges (*block.outEvents);

    if (block.framesCount == 0 || block.audioOutputsCount == 0)
        return ClapAbi::processContinue;

    if (block.framesCount > preparedMaxFrames || block.audioOutputs == nullptr || block.audioOutputs[0].data32 == nullptr)
        return ClapAbi::processError;

    auto& output = block.audioOutputs[0];
    const auto numSamples = (int) block.framesCount;
    const auto numChannels = juce::jmin ((int) output.channelCount, getMainChannelCount());
    const auto* input = block.audioInputsCount > 0 ? block.audioInputs : nullptr;

    // The processor works in place, on the output; an input the host keeps apart is copied over.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* destination = output.data32[channel];
        const auto* source = input != nullptr && input->data32 != nullptr && channel < (int) input->channelCount
                               ? input->data32[channel] : nullptr;

        if (source == nullptr)
            std::fill (destination, destination + numSamples, 0.0f);
        else if (source != destination)
            std::memcpy (destination, source, sizeof (float) * (size_t) numSamples);
    }

    hostBuffer.setDataToReferTo (output.data32, numChannels, numSamples);
    const auto inputIsSilent = isSilent (output.data32, numChannels, numSamples);

    if (processor->isSuspended())
        hostBuffer.clear();
    else
        processor->processBlock (hostBuffer, noMidi);

    output.constantMask = 0;
    noticeTail();
    return answerForIdleHost (inputIsSilent, isSilent (output.data32, numChannels, numSamples),
                              ringingTail != nullptr && ringingTail->isAtRest());
}

//==============================================================================
std::uint32_t ClapPlugin::getTail() const noexcept
{
    if (ringingTail != nullptr)
        return (std::uint32_t) juce::jmax (0, ringingTail->getRingingTailSamples());

    return (std::uint32_t) juce::jmax (0, juce::roundToInt (processor->getTailLengthSeconds() * processor->getSampleRate()));
}

// The tail follows the cabinet, its response and the amp stage, which change on the audio
// thread; the host hears of it on its main thread.
void ClapPlugin::noticeTail() noexcept
{
    if (const auto tail = getTail(); tail != lastSeenTail)
    {
        lastSeenTail = tail;

        if (! tailChanged.exchange (true))
            host.requestCallback (&host);
    }
}

//==============================================================================
void ClapPlugin::onMainThread()
{
    if (tailChanged.exchange (false))
        if (const auto* hostTail = getHostExtension<ClapAbi::HostTail> (ClapAbi::tailExtensionId))
            hostTail->changed (&host);

    if (valuesRestored.exchange (false))
        if (const auto* hostParams = getHostExtension<ClapAbi::HostParams> (ClapAbi::paramsExtensionId))
            hostParams->rescan (&host, ClapAbi::paramRescanValues);

    if (! latencyChanged.exchange (false))
        return;

    // A running plug-in may not change its latency; the host restarts it and we tell it then.
    if (active)
        host.requestRestart (&host);
    else
        reportLatencyToHost();
}

// A host compares what a rescan finds with the values it holds. Inside state.load it still holds
// the ones from before the load (Qtractor sets its session's values only after loading our
// state), so a rescan then reads as the user's edit and marks an untouched session modified.
// Once the host's own load is done it holds the restored values, and the rescan finds nothing new.
void ClapPlugin::announceRestoredValues()
{
    valuesRestored = true;
    host.requestCallback (&host);
}

void ClapPlugin::reportLatencyToHost()
{
    const auto latency = (std::uint32_t) juce::jmax (0, processor->getLatencySamples());

    if (latency == reportedLatency)
        return;

    reportedLatency = latency;

    if (const auto* hostLatency = getHostExtension<ClapAbi::HostLatency> (ClapAbi::latencyExtensionId))
        hostLatency->changed (&host);
}

void ClapPlugin::requestParameterFlush()
{
    if (const auto* hostParams = getHostExtension<ClapAbi::HostParams> (ClapAbi::paramsExtensionId))
        hostParams->requestFlush (&host);
}

//==============================================================================
void ClapPlugin::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float)
{
    if (parameters.isApplyingHostChange())
        return;

    parameters.queueEditorChange (index, ClapParameters::ChangeKind::value);
    requestParameterFlush();
}

void ClapPlugin::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    // Only the user makes gestures; a value the host itself is handing over never starts one.
    if (parameters.isApplyingHostChange())
        return;

    parameters.queueEditorChange (index, ClapParameters::ChangeKind::gestureBegin);
    requestParameterFlush();
}

void ClapPlugin::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (parameters.isApplyingHostChange())
        return;

    parameters.queueEditorChange (index, ClapParameters::ChangeKind::gestureEnd);
    requestParameterFlush();
}

void ClapPlugin::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // Any thread may change the latency; the host hears of it on its main thread.
    if (details.latencyChanged)
    {
        latencyChanged = true;
        host.requestCallback (&host);
    }
}
