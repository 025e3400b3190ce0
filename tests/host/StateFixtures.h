#pragma once

#include "HostParameters.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <vector>

/** A state saved by an earlier build, kept under tests/host/fixtures/ with the values it holds. */
struct SavedState
{
    const char* file;
    ParameterValues values;
};

inline void PrintTo (const SavedState& state, std::ostream* out) { *out << state.file; }

//                                        Amp Model, Bass, Mid,  Treble, Gain, Cab,       Volume, Bypass, host Bypass
constexpr SavedState savedStates[] {
    { "default.vststate",               { { 0.0,       0.5,  0.5,  0.5,    0.4,  1.0 / 7.0, 0.7,    0.0,    0.0 } } },
    { "hi-gain-v30-host-bypassed.vststate",
                                        { { 1.0,       0.25, 0.8,  0.65,   0.9,  5.0 / 7.0, 0.45,   0.0,    1.0 } } },
    { "clean-vintage-bypassed.vststate",
                                        { { 0.0,       0.1,  0.33, 1.0,    0.05, 0.0,       1.0,    1.0,    0.0 } } },
    { "full-studio-ir-extremes.vststate",
                                        { { 0.5,       0.0,  0.0,  0.0,    1.0,  1.0,       0.0,    0.0,    0.0 } } },
};

std::filesystem::path getStateFixture (const char* file);
std::vector<std::uint8_t> readStateFixture (const char* file);
void writeStateFixture (const char* file, const std::vector<std::uint8_t>& bytes);
