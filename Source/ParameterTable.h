#pragma once

/** The IDs of the plug-in's eight host parameters, in the order hosts list them. Hosts store
    these in their sessions and presets, so they never change.
    JUCE-free: the test hosts, the CLAP glue and the preset tools read it too. */
namespace ParameterId
{
inline constexpr const char* ampModel = "amp_model";
inline constexpr const char* bass     = "bass";
inline constexpr const char* mid      = "mid";
inline constexpr const char* treble   = "treble";
inline constexpr const char* gain     = "gain";
inline constexpr const char* cab      = "cab";
inline constexpr const char* volume   = "volume";
inline constexpr const char* bypass   = "bypass";
}
