/*
 * Decodes the window's pictures, trying the embedded data first and a file in the development
 * folder second. The faceplate alone has a third step, a search through further folders. Nothing
 * is cached here: each call decodes again, so a caller that paints often should keep the image it
 * gets.
 */
#include "FaceplatePictures.h"

#include "Folders/PluginFolders.h"
#include "Folders/SearchedFolders.h"
#include "ParameterTable.h"

#include <BinaryData.h>

#include <array>

namespace
{
// Decodes an embedded picture; when the data is missing or cannot be decoded, a replacement
// file of the same name in the development folder stands in for it.
juce::Image loadImageFromBinaryOrFile (const void* data, int size, const juce::String& relativePath)
{
    if (data != nullptr)
    {
        // The stream reads the embedded bytes in place instead of copying them, which works
        // because they outlast the decoding.
        juce::MemoryInputStream stream (data, (size_t) size, false);

        if (auto image = juce::ImageFileFormat::loadFrom (stream); image.isValid())
            return image;
    }

    const auto file = getDevelopmentFolder().getChildFile (relativePath);
    return file.existsAsFile() ? juce::ImageFileFormat::loadFrom (file) : juce::Image();
}

// The first replacement faceplate in the searched folders, nearest to the developer first and the
// bundle's own Resources folder last.
juce::File findBackgroundImageFile()
{
    // The first file that exists ends the search, even if it turns out not to decode: the caller
    // then returns a null image without trying the folders after it.
    for (const auto& searched : getSearchedFolders ({ OptionalFolder::besideApplication }))
        if (const auto candidate = searched.folder.getChildFile ("bg.png"); candidate.existsAsFile())
            return candidate;

    return {};
}

struct KnobPicture
{
    const char* parameterId;
    const char* data;
    int size;
    const char* relativePath;
};

// Rows are found by parameter ID, so their order is free. The array's size has to grow with a new
// row.
const std::array<KnobPicture, 5> knobPictures { {
    { ParameterId::bass, BinaryData::knobbass_png, BinaryData::knobbass_pngSize, "knobs/knob-bass.png" },
    { ParameterId::mid, BinaryData::knobmid_png, BinaryData::knobmid_pngSize, "knobs/knob-mid.png" },
    { ParameterId::treble, BinaryData::knobtreble_png, BinaryData::knobtreble_pngSize, "knobs/knob-treble.png" },
    { ParameterId::gain, BinaryData::knobgain_png, BinaryData::knobgain_pngSize, "knobs/knob-gain.png" },
    { ParameterId::volume, BinaryData::knobvolume_png, BinaryData::knobvolume_pngSize, "knobs/knob-volume.png" },
} };
} // namespace

//==============================================================================
juce::Image loadFaceplatePicture()
{
    if (auto image = loadImageFromBinaryOrFile (BinaryData::bg_png, BinaryData::bg_pngSize, "bg.png"); image.isValid())
        return image;

    const auto file = findBackgroundImageFile();
    // When the search found nothing, the file is a default one that does not exist, which leads to
    // the null image.
    return file.existsAsFile() ? juce::ImageFileFormat::loadFrom (file) : juce::Image();
}

juce::Image loadKnobPicture (juce::StringRef parameterId)
{
    // Comparing as StringRef compares the characters, not the pointers; an ID without a row gives
    // a null image.
    for (const auto& picture : knobPictures)
        if (parameterId == juce::StringRef (picture.parameterId))
            return loadImageFromBinaryOrFile (picture.data, picture.size, picture.relativePath);

    return {};
}

juce::Image loadBypassLightPicture()
{
    return loadImageFromBinaryOrFile (BinaryData::bypasslight_png, BinaryData::bypasslight_pngSize,
                                      "knobs/bypass-light.png");
}
