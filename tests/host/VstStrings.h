#pragma once

#include <pluginterfaces/vst/vsttypes.h>

#include <string>

/** A UTF-16 string from a VST3 structure as UTF-8, so tests can compare it with plain literals. */
inline std::string toUtf8 (const Steinberg::Vst::TChar* text)
{
    std::string result;

    for (; *text != 0; ++text)
    {
        const auto c = (unsigned) *text;

        if (c < 0x80)
        {
            result += (char) c;
        }
        else if (c < 0x800)
        {
            result += (char) (0xc0 | (c >> 6));
            result += (char) (0x80 | (c & 0x3f));
        }
        else
        {
            result += (char) (0xe0 | (c >> 12));
            result += (char) (0x80 | ((c >> 6) & 0x3f));
            result += (char) (0x80 | (c & 0x3f));
        }
    }

    return result;
}
