#include "UserPresetNames.h"

#include <array>

namespace
{
// Windows keeps these for devices: "con.txt" or "nul.pellmorapreset" opens the device, not a file.
constexpr std::array<const char*, 22> windowsDeviceNames {
    "con", "prn", "aux", "nul",
    "com1", "com2", "com3", "com4", "com5", "com6", "com7", "com8", "com9",
    "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"
};

// A file name may hold 255 bytes on every desktop's file system; the extension needs some.
constexpr int maximumStemBytes = 200;

bool isWindowsDeviceName (const juce::String& stem)
{
    // Windows reads a device name up to the first dot, and ignores spaces before that dot.
    const auto device = stem.upToFirstOccurrenceOf (".", false, false).trimEnd();

    for (const auto* name : windowsDeviceNames)
        if (device.equalsIgnoreCase (name))
            return true;

    return false;
}

juce::String cutToBytes (juce::String text, int maximumBytes)
{
    while ((int) text.getNumBytesAsUTF8() > maximumBytes)
        text = text.dropLastCharacters (1);

    return text;
}
}

juce::String makeUserPresetName (const juce::String& typed)
{
    juce::String name;
    auto lastWasSpace = true;   // so no space opens the name

    for (auto character : typed)
    {
        const auto isSpace = character < 0x20 || character == 0x7f || juce::CharacterFunctions::isWhitespace (character);

        if (isSpace && lastWasSpace)
            continue;

        name << (isSpace ? juce::juce_wchar (' ') : character);
        lastWasSpace = isSpace;
    }

    return name.trimEnd();
}

juce::String makeUserPresetFileStem (const juce::String& presetName)
{
    auto stem = juce::File::createLegalFileName (makeUserPresetName (presetName))
                    .trimCharactersAtStart (". ")
                    .trimCharactersAtEnd (". ");
    stem = cutToBytes (stem, maximumStemBytes).trimCharactersAtEnd (". ");

    if (stem.isEmpty())
        return "Preset";

    return isWindowsDeviceName (stem) ? "_" + stem : stem;
}
