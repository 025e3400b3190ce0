#pragma once

#include "ClapTestHost.h"
#include "ParameterValues.h"

#include <vector>

/** One parameter at a plain value, named both ways: the processor's ID and the host's name. */
struct Setting
{
    const char* id;
    const char* name;
    double plainValue;
};

using Settings = std::vector<Setting>;

/** Away from every default: Hi-Gain through the V30 cabinet, every knob moved. */
inline const Settings hiGainSettings {
    { "amp_model", "Amp Model", 2.0 }, { "bass", "Bass", 3.5 }, { "mid", "Mid", 6.0 }, { "treble", "Treble", 7.25 },
    { "gain", "Gain", 6.5 }, { "cab", "Cab", 5.0 }, { "volume", "Volume", 6.0 },
};

/** Changes for the middle of a run: another voice, more gain, less treble (no cabinet change,
    whose response would arrive at a moment no test can pin down). */
inline const Settings midRunChanges {
    { "amp_model", "Amp Model", 1.0 }, { "gain", "Gain", 9.0 }, { "treble", "Treble", 2.0 },
};

inline ParameterChanges toChanges (const ClapTestHost& host, const Settings& settings)
{
    ParameterChanges changes;

    for (const auto& setting : settings)
        changes.emplace_back (host.getParameterId (setting.name), setting.plainValue);

    return changes;
}

inline void applyTo (PellmoraAudioProcessor& processor, const Settings& settings)
{
    for (const auto& setting : settings)
        setPlainValue (processor, setting.id, (float) setting.plainValue);
}
