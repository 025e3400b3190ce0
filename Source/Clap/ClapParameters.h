#pragma once

#include "ClapInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

//==============================================================================
/** The processor's parameters as CLAP shows them: plain values (a knob's 0 to 10, a choice's
    index), IDs that never change (the same numbers JUCE's VST3 wrapper gives them), and the two
    directions of change: values the host sends with a block or a flush, and changes made in the
    editor, which travel back to the host as events at its next process or flush.
*/
class ClapParameters final
{
public:
    explicit ClapParameters (juce::AudioProcessor& processor);

    std::uint32_t count() const noexcept   { return (std::uint32_t) entries.size(); }
    bool getInfo (std::uint32_t index, ClapAbi::ParamInfo& info) const;
    bool getPlainValue (ClapAbi::ClapId id, double& value) const;
    bool valueToText (ClapAbi::ClapId id, double plainValue, char* display, std::uint32_t capacity) const;
    bool textToValue (ClapAbi::ClapId id, const char* display, double& plainValue) const;

    /** Applies every parameter value among the events, in order. Real-time safe. */
    void applyHostEvents (const ClapAbi::InputEvents& events);

    /** Hands the host the editor's changes queued since the last call. Real-time safe. */
    void sendEditorChanges (const ClapAbi::OutputEvents& events);

    enum class ChangeKind { value, gestureBegin, gestureEnd };

    /** Queues a change the user made in the editor (message thread); a full queue drops it. */
    void queueEditorChange (int parameterIndex, ChangeKind kind);

    /** True on the thread that is applying the host's own values right now: those changes must
        not be echoed back to the host as if the user had made them. */
    bool isApplyingHostChange() const noexcept;

    /** Marks the current thread as the one applying host values while it lives. */
    class ScopedHostChange
    {
    public:
        explicit ScopedHostChange (ClapParameters& parameters);
        ~ScopedHostChange();

        ScopedHostChange (const ScopedHostChange&) = delete;
        ScopedHostChange& operator= (const ScopedHostChange&) = delete;

    private:
        ClapParameters& owner;
        std::thread::id previous;
    };

private:
    struct Entry
    {
        juce::RangedAudioParameter* parameter;
        ClapAbi::ClapId id;
        bool isBypass;
    };

    const Entry* find (ClapAbi::ClapId id) const noexcept;

    std::vector<Entry> entries;

    struct EditorChange
    {
        int parameterIndex;
        ChangeKind kind;
    };

    // A thread id rather than a thread_local flag: a module with thread-local storage cannot be
    // unloaded and loaded again cleanly everywhere (LeakSanitizer trips over its stale slot).
    std::atomic<std::thread::id> hostChangeThread {};

    juce::AbstractFifo editorChangeFifo { 256 };
    std::array<EditorChange, 256> editorChanges;
};
