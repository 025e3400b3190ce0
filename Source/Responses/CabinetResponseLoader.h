#pragma once

#include "DesignedCabinet.h"
#include "Dsp/CabinetConvolution.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <optional>

//==============================================================================
/** Brings each cabinet's response from its design or its file into the processor's convolution.
    A cabinet the player has designed plays its design; any other the first usable of its files
    (the player's own, then the shipped one).

    While the host plays, the audio thread asks for a cabinet (requestCabinet) and the message
    thread reads it (loadRequestedCabinet), makes it ready to play and leaves it in the mailbox;
    the audio thread takes it with one non-blocking try of irHandoffLock and fades to it
    (takeWaitingResponse). A preparation, and an offline render, read the response and install
    it at once instead (loadNow). Each new response of a design that plays leaves its render
    thread for the mailbox the same way, and is faded to in 20 ms, where a cabinet change takes 50.

    Nothing the audio thread does here allocates or frees: whatever a hand-over replaces stays in
    the mailbox until the message thread or a preparation frees it.
*/
class CabinetResponseLoader final
{
public:
    explicit CabinetResponseLoader (CabinetConvolution& convolutionToFeed);

    //==============================================================================
    /** Host thread, while no block runs: the rate that responses are made for from now on. */
    void prepare (double processingRate);

    /** Host thread, while no block runs: reads the cabinet's response and plays it from the next
        block on, without a fade. Keeps the response playing when it comes from the same file,
        unless forceReread is set (an offline render reads it every time, so every render comes
        out the same). With no usable file, the convolution stops and the voicing filters play. */
    void loadNow (int cabIndex, bool forceReread = false);

    /** Host thread, while no block runs: forgets every response, waiting or playing. */
    void release();

    //==============================================================================
    /** Audio thread: asks the message thread's loader for this cabinet's response. */
    void requestCabinet (int cabIndex) noexcept
    {
        chosenCabIndex.store (cabIndex);
        pendingCabIndex.store (cabIndex);
    }

    /** Audio thread: takes a response the loader has left in the mailbox, if the lock is free.
        While offline, the hand-over is only retired: the render set its cabinet up itself.
        Returns true when the loader must run again for playingCabIndex, because what waited
        was made for the rate before the last preparation, or for a cabinet that no longer
        plays. A design's new response waits while the convolution still fades to the one
        before, so that a slider moved quickly never cuts a fade short. */
    bool takeWaitingResponse (bool offline, int playingCabIndex) noexcept;

    /** Whether the convolution plays a response rather than the voicing filters. */
    bool isResponseActive() const noexcept                { return irLoaded; }
    const juce::String& getLoadedPath() const noexcept    { return loadedIRPath; }

    /** Any thread: the cabinet the audio thread has asked for and the loader has not read yet;
        -1 when none is waiting. */
    int getRequestedCabinet() const noexcept              { return pendingCabIndex.load(); }

    /** Any thread: whether the loader has left a response, or "no response", in the mailbox
        that the audio thread has not taken yet. */
    bool isResponseWaiting() const noexcept               { return irReady.load(); }

    //==============================================================================
    /** Message thread: reads the cabinet the audio thread asked for, if any, and leaves it in
        the mailbox. A cabinet without any file leaves "no response"; when every file is refused,
        the response playing stays. */
    void loadRequestedCabinet();

    /** Message thread: reads the playing cabinet again, unless a change the audio thread has just
        asked for is waiting (it wins). Returns true when the loader has something to do. */
    bool requestReload (int cabIndex);

    /** The player's design, which its cabinet plays before any file. */
    DesignedCabinet& getDesignedCabinet() noexcept        { return designedCabinet; }
    const DesignedCabinet& getDesignedCabinet() const noexcept { return designedCabinet; }

    /** What loadedIRPath holds while a design plays. */
    static juce::String getDesignedResponsePath (int cabIndex);

    /** How long the fade from one response to the next lasts: a cabinet changed, a design changed. */
    static constexpr double cabinetChangeFadeSeconds = CabinetConvolution::cabinetChangeFadeSeconds;
    static constexpr double designChangeFadeSeconds = 0.02;

private:
    // The one thing no public call can do: hold the mailbox while the audio thread tries it.
    friend struct CabinetResponseLoaderTestAccess;

    /** The design's response when a design plays as the cabinet, made for this rate. */
    std::unique_ptr<CabinetResponse> makeDesignedResponse (int cabIndex, double rate, int numChannels);

    void leaveInMailbox (std::unique_ptr<CabinetResponse> response, const juce::String& path, bool isEmpty,
                         int cabIndex, bool isDesignChange = false);
    void leaveDesignedResponse (int cabIndex, const DesignedCabinet::Response& taps);
    void freeRetiredHandOverLocked();

    CabinetConvolution& convolution;

    std::atomic<double> processingRate { 44100.0 };   // the loader reads it on the message thread

    bool irLoaded = false;
    juce::String loadedIRPath;
    std::atomic<int> pendingCabIndex { -1 };
    std::atomic<int> chosenCabIndex { -1 };   // the cabinet the audio thread last set up
    std::atomic<bool> irReady { false };

    // The mailbox between the message-thread loader and the audio thread: the fields below
    // are only touched under irHandoffLock, which the audio thread only ever tries.
    juce::SpinLock irHandoffLock;
    std::unique_ptr<CabinetResponse> pendingIR;
    juce::String pendingIRPath;
    bool pendingIRIsEmpty = false;
    int pendingIRCabIndex = -1;
    bool pendingIRIsDesignChange = false;   // faded to quickly, once any fade before it has ended

    // What a hand-over leaves behind (the response it replaces, the path that was loaded before)
    // goes back through the mailbox, so that the message thread frees it, never the audio thread.
    std::unique_ptr<CabinetResponse> retiredIR;
    juce::String retiredIRPath;

    // Last, so its render thread has stopped before anything it hands responses to is gone.
    DesignedCabinet designedCabinet;

    JUCE_DECLARE_NON_COPYABLE (CabinetResponseLoader)
};
