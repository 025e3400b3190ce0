#include "EditorChildren.h"
#include "ParameterValues.h"
#include "PluginEditor.h"
#include "ImpulseResponseFixtures.h"
#include "SampleChecks.h"

#include <atomic>
#include <thread>

// Every thread a host runs, at once: the audio thread processes without pause (and now and
// then prepares again) while the message thread changes the cabinet, reloads its response,
// restores states, runs the loader and opens and closes the editor, and a third thread
// automates every parameter.
// Built with ThreadSanitizer too.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;

// The normal suite runs a short pass; the thread-sanitizer run asks for a long one.
int cabinetChangesToMake()
{
    const auto requested = juce::SystemStats::getEnvironmentVariable ("PELLMORA_CABINET_CHANGES", {}).getIntValue();
    return requested > 0 ? requested : 300;
}

/** Runs a loop on its own thread until it is destroyed. */
class LoopingThread
{
public:
    template <typename Body>
    explicit LoopingThread (Body body)
        : thread ([this, body]() mutable
                  {
                      while (keepGoing.load())
                          body();
                  })
    {
    }

    ~LoopingThread() { stop(); }

    void stop()
    {
        keepGoing = false;

        if (thread.joinable())
            thread.join();
    }

private:
    std::atomic<bool> keepGoing { true };
    std::thread thread;
};

class Concurrency : public ScratchImpulseResponseFolder
{
protected:
    void SetUp() override
    {
        ScratchImpulseResponseFolder::SetUp();

        // Cabinets 3 and 5 share one file; 7 has none.
        for (int cabIndex = 0; cabIndex < 7; ++cabIndex)
            writeWav (fileOf (cabIndex), makeTestResponse (2, 200 + 150 * cabIndex));

        processor.prepareToPlay (sampleRate, blockSize);
    }

    void processAudioBlock()
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                audioBuffer.setSample (channel, i, 0.3f * (noise.nextFloat() * 2.0f - 1.0f));

        processor.processBlock (audioBuffer, midi);

        if (! allFinite (audioBuffer))
            ++nonFiniteBlocks;

        ++processedBlocks;
    }

    // Now and then processing stops and the host prepares again at another rate, on the same
    // thread, as a host does when its sample rate changes; the loader may be running meanwhile.
    void runAudioThread()
    {
        if (processedBlocks.load() % 1000 == 999)
        {
            processor.releaseResources();
            processor.prepareToPlay (processedBlocks.load() % 2000 == 999 ? 44100.0 : sampleRate, blockSize);
        }

        processAudioBlock();
    }

    // As a host automates: the value, then the listeners, the editor's attachments among them.
    void automateEveryParameter()
    {
        for (auto* parameter : processor.getParameters())
        {
            const auto value = automationValues.nextFloat();
            parameter->setValue (value);
            parameter->sendValueChangedMessageToListeners (value);
        }

        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    // As the cabinet menu does: through the open editor's box, or as one gesture on "cab".
    void chooseCabinet (int cabIndex)
    {
        if (editor != nullptr)
        {
            EditorChildren { *editor }.cabBox().setSelectedId (cabIndex + 1, juce::sendNotificationSync);
            return;
        }

        auto& cab = *processor.apvts.getParameter ("cab");
        cab.beginChangeGesture();
        cab.setValueNotifyingHost (cab.convertTo0to1 ((float) cabIndex));
        cab.endChangeGesture();
    }

    // The editor paints on opening and before closing, reading the parameters as they move.
    void openOrCloseEditor()
    {
        if (editor != nullptr)
        {
            editor->createComponentSnapshot (editor->getLocalBounds());
            editor.reset();
            return;
        }

        editor.reset (dynamic_cast<PellmoraAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        editor->createComponentSnapshot (editor->getLocalBounds());
    }

    // With every other thread stopped: the loader still brings the cabinet's response in.
    ::testing::AssertionResult cabinetLoadsAfterwards (int cabIndex)
    {
        setPlainValue (processor, "bypass", 0.0f);
        setPlainValue (processor, "cab", (float) cabIndex);

        for (int attempt = 0; attempt < 100; ++attempt)
        {
            processAudioBlock();
            processor.forwardAudioThreadRequests();
            processor.handleUpdateNowIfNeeded();
            processAudioBlock();

            if (processor.isImpulseResponseActive() && processor.getLoadedImpulseResponsePath() == fileOf (cabIndex).getFullPathName())
                return ::testing::AssertionSuccess();
        }

        return ::testing::AssertionFailure() << "loaded: " << processor.getLoadedImpulseResponsePath();
    }

    PellmoraAudioProcessor processor;
    std::unique_ptr<PellmoraAudioProcessorEditor> editor;

    // Touched by the audio thread only, then read after it has stopped.
    juce::AudioBuffer<float> audioBuffer { 2, blockSize };
    juce::MidiBuffer midi;
    juce::Random noise { 1 };
    std::atomic<int> processedBlocks { 0 }, nonFiniteBlocks { 0 };

    juce::Random automationValues { 2 };   // the automation thread's own
};

TEST_F (Concurrency, CabinetChangesRestoresAutomationAndEditorsWhileAudioRuns)
{
    // Two saved states, on different cabinets.
    std::array<juce::MemoryBlock, 2> states;

    for (size_t i = 0; i < states.size(); ++i)
    {
        setPlainValue (processor, "cab", i == 0 ? 1.0f : 6.0f);
        processor.getStateInformation (states[i]);
    }

    const auto changes = cabinetChangesToMake();
    const auto editorToggleInterval = juce::jmax (1, changes / 12);
    auto* messageManager = juce::MessageManager::getInstance();

    {
        LoopingThread audioThread ([this] { runAudioThread(); });
        LoopingThread automationThread ([this] { automateEveryParameter(); });

        for (int change = 0; change < changes; ++change)
        {
            chooseCabinet (change % 8);

            if (change % 97 == 0)
            {
                const auto& state = states[(size_t) (change / 97) % states.size()];
                processor.setStateInformation (state.getData(), (int) state.getSize());

                juce::MemoryBlock saved;
                processor.getStateInformation (saved);
            }

            // The faceplate menu's reload, racing the audio thread's own cabinet changes.
            if (change % 13 == 0)
                processor.reloadImpulseResponse();

            if (change % editorToggleInterval == 0)
                openOrCloseEditor();

            // Lets the loader, the attachments, the repaints and the tree's timer run.
            messageManager->runDispatchLoopUntil (0);
        }

        editor.reset();
    }

    EXPECT_EQ (nonFiniteBlocks.load(), 0) << "of " << processedBlocks.load() << " blocks";
    EXPECT_GT (processedBlocks.load(), 0);
    EXPECT_TRUE (cabinetLoadsAfterwards (2));
}
} // namespace
