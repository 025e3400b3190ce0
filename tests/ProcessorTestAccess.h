#pragma once

#include "PluginProcessor.h"

// The processor's private signal-path state, for tests that check the filters and the
// compressor it holds.
struct PellmoraAudioProcessorTestAccess
{
    PellmoraAudioProcessor& processor;

    auto& convolution()       { return processor.convolution; }
    auto& compressor()        { return processor.compressor; }
    auto& bassFilters()       { return processor.bassFilters; }
    auto& midFilters()        { return processor.midFilters; }
    auto& trebleFilters()     { return processor.trebleFilters; }
    auto& cabHighPassFilters(){ return processor.cabHighPassFilters; }
    auto& cabPeakFilters()    { return processor.cabPeakFilters; }
    auto& cabLowPassFilters() { return processor.cabLowPassFilters; }

    void updateCabFilters (int cabIndex)     { processor.updateCabFilters (cabIndex); }
    void updateToneStack()                   { processor.updateToneStack(); }
};
