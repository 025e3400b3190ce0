#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

/** A .vstpreset file as a host reads it: the 32-character class ID of the plug-in it belongs to,
    and its chunks by their four-character IDs ("Comp" holds the component's state, "Cont" the
    controller's). Read here on its own from the documented layout, so the test does not trust
    the code that wrote the file. */
struct PresetFile
{
    std::string classId;
    std::map<std::string, std::vector<std::uint8_t>> chunks;
};

/** Throws std::runtime_error when the file is not a well-formed preset file. */
PresetFile readPresetFile (const std::filesystem::path& file);
