#pragma once

/** The five numbers of a cabinet's voicing filters. */
struct CabinetVoicingSettings
{
    float highPassHz;
    float peakHz;
    float peakGainDb;
    float peakQ;
    float lowPassHz;
};
