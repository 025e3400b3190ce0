#pragma once

#include "PluginProcessor.h"

// The processor's cabinet bookkeeping and its response loader's mailbox, for tests that check
// how a response moves between threads: no public call shows a hand-over half done.
struct PellmoraAudioProcessorTestAccess
{
    PellmoraAudioProcessor& processor;

    auto& irLoaded()          { return processor.cabinetResponses.irLoaded; }
    auto& loadedIRPath()      { return processor.cabinetResponses.loadedIRPath; }
    auto& lastCabIndex()      { return processor.lastCabIndex; }
    auto& pendingCabIndex()   { return processor.cabinetResponses.pendingCabIndex; }
    auto& irReady()           { return processor.cabinetResponses.irReady; }
    auto& irHandoffLock()     { return processor.cabinetResponses.irHandoffLock; }
    auto& pendingIR()         { return processor.cabinetResponses.pendingIR; }
    auto& pendingIRPath()     { return processor.cabinetResponses.pendingIRPath; }
    auto& pendingIRIsEmpty()  { return processor.cabinetResponses.pendingIRIsEmpty; }

    juce::File findCabIRFile (int cabIndex) { return processor.findCabIRFile (cabIndex); }

    // What the background thread does about fifty times a second, done now: the audio thread's
    // requests become an AsyncUpdater message, which handleUpdateNowIfNeeded then delivers.
    void forwardAudioThreadRequests()        { processor.forwardAudioThreadRequests(); }
    bool messageThreadWorkRequested() const  { return processor.messageThreadWorkWanted.load() || processor.isUpdatePending(); }
};
