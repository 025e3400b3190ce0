#pragma once

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

using ClassId = std::array<std::uint8_t, 16>;

/** The class ID a VST3 class gets when the plug-in replaces a VST2 plug-in, worked out here on
    its own so the test does not repeat the wrapper's code: three letters ("VST" for the component,
    "VSE" for the controller) as hex, the 4-character plug-in code as a big-endian number, then the
    first nine characters of the name in lower case, zero past its end; the 32 hex digits read
    left to right are the 16 bytes.
*/
inline ClassId vst2CompatibleClassId (const char* letters, const char* pluginCode, const char* pluginName)
{
    std::string hex;
    char digits[9] {};

    const auto appendHex = [&] (const char* format, unsigned value)
    {
        std::snprintf (digits, sizeof (digits), format, value);
        hex += digits;
    };

    for (int i = 0; i < 3; ++i)
        appendHex ("%02X", (unsigned char) letters[i]);

    std::uint32_t code = 0;

    for (int i = 0; i < 4; ++i)
        code = (code << 8) | (unsigned char) pluginCode[i];

    appendHex ("%08X", code);

    const auto nameLength = std::strlen (pluginName);

    for (size_t i = 0; i < 9; ++i)
        appendHex ("%02X", i < nameLength ? (unsigned) std::tolower ((unsigned char) pluginName[i]) : 0u);

    ClassId result {};

    for (size_t i = 0; i < result.size(); ++i)
        result[i] = (std::uint8_t) std::stoul (hex.substr (2 * i, 2), nullptr, 16);

    return result;
}

/** A class ID as a host reads it out of the plug-in's memory, in the order of its 32 hex digits. */
inline ClassId toClassId (const char* bytes)
{
    ClassId result {};
    std::memcpy (result.data(), bytes, result.size());

   #ifdef _WIN32
    // Windows keeps a class ID as a COM GUID: its first three fields are little-endian numbers.
    std::swap (result[0], result[3]);
    std::swap (result[1], result[2]);
    std::swap (result[4], result[5]);
    std::swap (result[6], result[7]);
   #endif

    return result;
}

inline std::string toHex (const ClassId& id)
{
    std::string hex;
    char digits[3] {};

    for (const auto byte : id)
    {
        std::snprintf (digits, sizeof (digits), "%02X", byte);
        hex += digits;
    }

    return hex;
}
