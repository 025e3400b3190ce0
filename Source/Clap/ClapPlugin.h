#pragma once

#include "ClapHostEventLoop.h"
#include "ClapInterface.h"
#include "ClapParameters.h"
#include "ClapTail.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class ClapEditorWindow;
class RingingTail;

//==============================================================================
/** One CLAP plug-in instance around one of our processors. It drives the processor only through
    juce::AudioProcessor's public interface, the way JUCE's own wrappers do: bus layout and
    preparation on the main thread, processBlock on the host's audio thread, state and editor on
    the main thread, which is also JUCE's message thread.

    The host sees the ClapAbi::Plugin this object owns; every extension finds its way back here
    through ClapPlugin::from.
*/
class ClapPlugin final : private juce::AudioProcessorListener
{
public:
    ClapPlugin (const ClapAbi::Host& host, const ClapAbi::PluginDescriptor& descriptor);
    ~ClapPlugin() override;

    static ClapPlugin& from (const ClapAbi::Plugin* plugin) noexcept
    {
        return *static_cast<ClapPlugin*> (plugin->pluginData);
    }

    const ClapAbi::Plugin* getClapPlugin() const noexcept   { return &clapPlugin; }
    juce::AudioProcessor& getProcessor() const noexcept      { return *processor; }
    ClapParameters& getClapParameters() noexcept             { return parameters; }
    const ClapAbi::Host& getHost() const noexcept            { return host; }

    /** An extension the host offers, or nullptr. */
    template <typename Extension>
    const Extension* getHostExtension (const char* extensionId) const
    {
        return host.getExtension != nullptr ? static_cast<const Extension*> (host.getExtension (&host, extensionId))
                                            : nullptr;
    }

    bool isActive() const noexcept                           { return active; }

    /** The channel count of both main ports: 1 or 2, chosen by the host while inactive. */
    int getMainChannelCount() const;
    bool selectMainChannelCount (int numChannels);

    /** The processor's latency as the host last heard it; only changes within activate. */
    std::uint32_t getReportedLatency() const noexcept        { return reportedLatency; }

    /** How long the output rings after the input stops, in samples: the processor's own ring
        where it can tell it (RingingTail), else its getTailLengthSeconds. Any thread. */
    std::uint32_t getTail() const noexcept;

    /** After the host loaded a state: the host hears that every value may have changed once its
        own load is over, from its main-thread callback, never from inside state.load. */
    void announceRestoredValues();

    /** The editor window while the host shows one. */
    std::unique_ptr<ClapEditorWindow> editorWindow;

    //==============================================================================
    bool init();
    bool activate (double sampleRate, std::uint32_t maxFrames);
    void deactivate();
    void reset();
    std::int32_t process (const ClapAbi::Process& process);
    void onMainThread();

private:
    void reportLatencyToHost();
    void requestParameterFlush();
    void noticeTail() noexcept;

    //==============================================================================
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;

    //==============================================================================
    const ClapAbi::Host& host;
    ClapAbi::Plugin clapPlugin;

    // JUCE lives as long as any instance does; the host's main thread is its message thread.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::unique_ptr<ClapHostEventLoop::Attachment> eventLoopAttachment;   // from init on

    std::unique_ptr<juce::AudioProcessor> processor;
    const RingingTail* ringingTail = nullptr;   // the processor's, if it has one
    ClapParameters parameters;

    bool active = false;
    std::uint32_t preparedMaxFrames = 0;
    std::uint32_t reportedLatency = 0;
    std::atomic<bool> latencyChanged { false };
    std::atomic<bool> valuesRestored { false };

    std::uint32_t lastSeenTail = 0;          // audio thread, or the main thread while inactive
    std::atomic<bool> tailChanged { false };

    // processBlock's view of the host's buffers; referring to them allocates nothing.
    juce::AudioBuffer<float> hostBuffer;
    juce::MidiBuffer noMidi;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClapPlugin)
};
