#pragma once

#include "CabinetDesignText.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

//==============================================================================
/** The instance's own cabinet, designed in the window: one design at a time, played as one of
    the eight cabinets in place of that cabinet's files, and its rendered response.

    A design renders in about 10 ms and allocates, so it never renders on the audio thread: a
    change is rendered on a background thread of this object's own, which always takes the
    newest design (the changes that came while it was busy are never rendered) and hands each
    response it finishes to onRendered. The loader asks for the response of the cabinet it
    reads (responseFor), which renders at once on the asking thread when the newest design has
    no response yet (a session just restored, a preparation).

    Every call is safe from any thread but the audio thread, which never calls in here. */
class DesignedCabinet final
{
public:
    using Response = std::shared_ptr<const juce::AudioBuffer<float>>;

    DesignedCabinet();
    ~DesignedCabinet();

    /** Plays this design as its cabinet from now on, in place of any design before. */
    void play (const SessionCabinetDesign& sessionDesign);

    /** Ends the design: its cabinet plays its files again. */
    void stop();

    /** The design in use, if any. */
    std::optional<SessionCabinetDesign> getInUse() const;

    /** The newest design's response, when a design plays as this cabinet; rendered now when the
        newest design has none yet. Nothing for any other cabinet. */
    Response responseFor (int cabIndex);

    /** Any thread, the audio thread too: whether a design given to play() is still being
        rendered, or still on its way to the loader's mailbox. Until it is there, the instance is
        not at rest: a host that let it sleep meanwhile would hear the fade to it when it wakes. */
    bool isRendering() const noexcept { return renderOwed.load(); }

    /** The response rendered last, for the design in use, without rendering (the window draws
        and saves it); nothing before the first has been rendered. */
    Response getLatestResponse() const;

    /** Runs fn while the design plays as this cabinet, and keeps it from being changed or ended
        until fn returns; does nothing otherwise. */
    template <typename Fn>
    void whileInUseAs (int cabIndex, Fn&& fn)
    {
        const juce::ScopedLock scope (lock);

        if (inUse && inUse->cabIndex == cabIndex)
            fn();
    }

    /** Called on the render thread with each finished response and the cabinet it plays as. */
    std::function<void (int cabIndex, const Response& response)> onRendered;

private:
    class RenderThread;

    struct Rendered
    {
        Response response;
        juce::uint32 generation = 0;
    };

    void renderWaitingDesign();

    mutable juce::CriticalSection lock;
    std::optional<SessionCabinetDesign> inUse;
    juce::uint32 generation = 0;   // one more for every design given to play()
    Rendered rendered;
    std::atomic<bool> renderOwed { false };   // set with a new generation, cleared once its response is handed on

    std::unique_ptr<RenderThread> renderThread;

    JUCE_DECLARE_NON_COPYABLE (DesignedCabinet)
};
