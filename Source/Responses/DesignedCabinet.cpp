#include "DesignedCabinet.h"

#include "Dsp/CabinetModel.h"

//==============================================================================
class DesignedCabinet::RenderThread final : public juce::Thread
{
public:
    explicit RenderThread (DesignedCabinet& ownerToServe) : Thread ("PELLMORA cabinet design"), owner (ownerToServe)
    {
        startThread();
    }

    ~RenderThread() override
    {
        signalThreadShouldExit();
        wanted.signal();
        stopThread (-1);   // a render ends within milliseconds; never kill one halfway
    }

    void renderSoon() { wanted.signal(); }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            wanted.wait (-1);

            if (! threadShouldExit())
                owner.renderWaitingDesign();
        }
    }

    DesignedCabinet& owner;
    juce::WaitableEvent wanted;   // signals of several changes made meanwhile add up to one render
};

//==============================================================================
DesignedCabinet::DesignedCabinet() = default;

DesignedCabinet::~DesignedCabinet()
{
    renderThread.reset();
}

void DesignedCabinet::play (const SessionCabinetDesign& sessionDesign)
{
    {
        const juce::ScopedLock scope (lock);
        inUse = SessionCabinetDesign { sessionDesign.cabIndex, clampedCabinetDesign (sessionDesign.design) };
        ++generation;
        renderOwed = true;
    }

    // Started with the first design: an instance that never has one never has the thread.
    if (renderThread == nullptr)
        renderThread = std::make_unique<RenderThread> (*this);

    renderThread->renderSoon();
}

void DesignedCabinet::stop()
{
    const juce::ScopedLock scope (lock);
    inUse.reset();
    ++generation;
    rendered = {};
    renderOwed = false;
}

std::optional<SessionCabinetDesign> DesignedCabinet::getInUse() const
{
    const juce::ScopedLock scope (lock);
    return inUse;
}

DesignedCabinet::Response DesignedCabinet::getLatestResponse() const
{
    const juce::ScopedLock scope (lock);
    return rendered.response;
}

DesignedCabinet::Response DesignedCabinet::responseFor (int cabIndex)
{
    CabinetDesign design;
    juce::uint32 wantedGeneration = 0;

    {
        const juce::ScopedLock scope (lock);

        if (! inUse || inUse->cabIndex != cabIndex)
            return nullptr;

        if (rendered.response != nullptr && rendered.generation == generation)
            return rendered.response;

        design = inUse->design;
        wantedGeneration = generation;
    }

    // Rendered outside the lock, so the window and the render thread never wait for it.
    auto response = std::make_shared<const juce::AudioBuffer<float>> (renderCabinetDesign (design));
    const juce::ScopedLock scope (lock);

    if (wantedGeneration > rendered.generation && inUse)
        rendered = { response, wantedGeneration };

    return response;
}

void DesignedCabinet::renderWaitingDesign()
{
    SessionCabinetDesign sessionDesign;
    juce::uint32 wantedGeneration = 0;

    {
        const juce::ScopedLock scope (lock);

        // Ended, or rendered already by a loader that asked for it: nothing is owed.
        if (! inUse || rendered.generation == generation)
        {
            renderOwed = false;
            return;
        }

        sessionDesign = *inUse;
        wantedGeneration = generation;
    }

    Response response = std::make_shared<const juce::AudioBuffer<float>> (renderCabinetDesign (sessionDesign.design));

    {
        const juce::ScopedLock scope (lock);

        // Ended meanwhile, or a response of a newer design came first (a loader rendered it):
        // this one is dropped. One of an older design than the newest still plays, so a slider
        // dragged faster than designs render is heard all the way, and the newest follows.
        if (! inUse || wantedGeneration <= rendered.generation)
        {
            if (! inUse || rendered.generation == generation)
                renderOwed = false;

            return;
        }

        rendered = { response, wantedGeneration };
    }

    if (onRendered != nullptr)
        onRendered (sessionDesign.cabIndex, response);

    // Handed on: owed no more, unless a newer design came meanwhile (its signal brings the
    // thread straight back).
    const juce::ScopedLock scope (lock);

    if (generation == wantedGeneration)
        renderOwed = false;
}
