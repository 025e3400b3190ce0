#pragma once

#include "PluginProcessor.h"

// The processor's private signal-path state and its response loader's mailbox, for tests that
// check how a response moves between threads: no public call shows a hand-over half done.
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
    auto& convolution()       { return processor.convolution; }
    auto& compressor()        { return processor.compressor; }
    auto& bassFilters()       { return processor.bassFilters; }
    auto& midFilters()        { return processor.midFilters; }
    auto& trebleFilters()     { return processor.trebleFilters; }
    auto& cabHighPassFilters(){ return processor.cabHighPassFilters; }
    auto& cabPeakFilters()    { return processor.cabPeakFilters; }
    auto& cabLowPassFilters() { return processor.cabLowPassFilters; }

    juce::File findCabIRFile (int cabIndex) { return processor.findCabIRFile (cabIndex); }
    void updateCabFilters (int cabIndex)     { processor.updateCabFilters (cabIndex); }
    void updateToneStack()                   { processor.updateToneStack(); }

    // What the background thread does about fifty times a second, done now: the audio thread's
    // requests become an AsyncUpdater message, which handleUpdateNowIfNeeded then delivers.
    void forwardAudioThreadRequests()        { processor.forwardAudioThreadRequests(); }
    bool messageThreadWorkRequested() const  { return processor.messageThreadWorkWanted.load() || processor.isUpdatePending(); }
};
