// The words the faceplate shows over its controls: the longest messages the window can give,
// set at the opening size and larger, rendered and read back from the picture.

#include "EditorTestAccess.h"
#include "Responses/Cabinets.h"

#include <cstdlib>

namespace
{
const char* const longestMessages[] {
    "Playing the factory response on 4x12 V30 and 4x12 Modern; yours is kept beside it in your responses folder",
    "Not used: this Ogg Vorbis file is damaged, or is not 1 to 8 channels at 8 to 384 kHz lasting up to 4 s",
    "Not used: 24-bit float samples; a response needs 8, 16, 24 or 32-bit samples, or 32-bit float",
    "Not used: your earlier response could not be kept, so it was left in place",
    "Playing your response on 4x12 V30 and 4x12 Modern",
    "Drop to use for 4x12 V30 (and 4x12 Modern)",
    "Studio IR takes no response file: choose another cabinet first",
};

const juce::Colour textColour { 0xFFEBF1F7 };

/** How many separate bands of rows hold text-coloured pixels inside the area. */
int countTextLines (const juce::Image& image, juce::Rectangle<int> area)
{
    int bands = 0;
    bool inBand = false;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        bool hasText = false;

        for (int x = area.getX(); x < area.getRight() && ! hasText; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            hasText = std::abs (pixel.getRed() - textColour.getRed()) < 40 && std::abs (pixel.getBlue() - textColour.getBlue()) < 40
                   && pixel.getBrightness() > 0.75f;
        }

        bands += (hasText && ! inBand) ? 1 : 0;
        inBand = hasText;
    }

    return bands;
}

class LongestMessage : public EditorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P (LongestMessage, TakesTwoLinesAtMostBrokenBetweenWordsOutsideCabinetNames)
{
    const juce::String text (GetParam());

    for (const auto width : { 400.0f, 800.0f, 1200.0f })
    {
        SCOPED_TRACE (width);
        const auto layout = FaceplateNotice::layOut (text, width);

        EXPECT_LE (layout.lines.size(), 2);
        EXPECT_EQ (layout.lines.joinIntoString (" "), text) << "every word is shown";
        EXPECT_GE (layout.font.getHeight(), 10.0f * width / 400.0f);

        for (const auto& cabinet : cabinets)
        {
            if (! text.contains (cabinet.name))
                continue;

            for (const auto& line : layout.lines)
            {
                EXPECT_FALSE (line.endsWith (juce::String (cabinet.name).upToFirstOccurrenceOf (" ", false, false))
                              && ! line.endsWith (cabinet.name)) << "breaks inside " << cabinet.name << ": " << line;
            }
        }
    }

    // At the opening size the picture shows as many lines as the layout has.
    editor->setSize (400, 601);
    access.showNotice (text);
    const auto image = render();
    EXPECT_EQ (countTextLines (image, { 32, 268, 336, 66 }), FaceplateNotice::layOut (text, 400.0f).lines.size());
}

INSTANTIATE_TEST_SUITE_P (Messages, LongestMessage, ::testing::ValuesIn (longestMessages));
} // namespace
