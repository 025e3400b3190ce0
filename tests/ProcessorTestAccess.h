#pragma once

#include "PluginProcessor.h"

// The processor's private signal-path state, for tests that check how it moves between threads.
struct PellmoraAudioProcessorTestAccess
{
    PellmoraAudioProcessor& processor;

    auto& irLoaded()          { return processor.irLoaded; }
    auto& loadedIRPath()      { return processor.loadedIRPath; }
    auto& lastCabIndex()      { return processor.lastCabIndex; }
    auto& pendingCabIndex()   { return processor.pendingCabIndex; }
    auto& irReady()           { return processor.irReady; }
    auto& irHandoffLock()     { return processor.irHandoffLock; }
    auto& pendingIR()         { return processor.pendingIR; }
    auto& pendingIRPath()     { return processor.pendingIRPath; }
    auto& pendingIRIsEmpty()  { return processor.pendingIRIsEmpty; }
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
