// What the look and feel draws for a control, told by the marks the window puts on it, never by
// a component's ID or the words it shows.

#include "Editor/LookAndFeelMarks.h"
#include "Editor/Palette.h"
#include "PellmoraLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Stops at the first pixel whose alpha is above zero, however faint, so a false answer means the
// whole picture is fully transparent.
bool drawsAnything (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;

    return false;
}

// Counts nearly opaque pixels within 11 of the palette's amber in red and within 29 in blue. Red
// must also exceed blue by more than 80, so white or grey text, where the two are equal, adds
// nothing to the count.
int amberPixels (const juce::Image& image)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 200 && std::abs (c.getRed() - Palette::amber.getRed()) < 12
                                                          && std::abs (c.getBlue() - Palette::amber.getBlue()) < 30
                                                          && c.getRed() - c.getBlue() > 80)
                ++count;

    return count;
}

struct ButtonCase
{
    const char* name;
    const char* componentId;
    bool markedInvisible;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ButtonCase; without it a failing case is printed as raw bytes.
void PrintTo (const ButtonCase& c, std::ostream* out) { *out << c.name; }

class EveryButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P (EveryButton, DrawsNothingOnlyWhenMarkedInvisible)
{
    PellmoraLookAndFeel lookAndFeel;
    juce::TextButton button ("Button");
    button.setLookAndFeel (&lookAndFeel);
    button.setComponentID (GetParam().componentId);
    button.setBounds (0, 0, 80, 30);

    if (GetParam().markedInvisible)
        markAsInvisibleButton (button);

    const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (drawsAnything (image), ! GetParam().markedInvisible);
    // The component does not own its look and feel, so it is detached while both objects still
    // exist.
    button.setLookAndFeel (nullptr);
}

// Two cases share the ID "bypass" and differ in the mark alone, so a look and feel that went by
// the ID would fail one of them.
INSTANTIATE_TEST_SUITE_P (Buttons, EveryButton,
                          ::testing::Values (ButtonCase { "markedWithoutID", "", true },
                                             ButtonCase { "markedFootswitch", "bypass", true },
                                             ButtonCase { "unmarkedWithAnAmpAreasID", "hit-clean", false },
                                             ButtonCase { "unmarkedWithTheFootswitchsID", "bypass", false }),
                          [] (const auto& row) { return std::string (row.param.name); });

//==============================================================================
// A name that merely ends in the mark's words is one line of white text; only an item the
// window marked gets the amber "your response" line beneath its name.
TEST (CabinetBox, DrawsTheOwnResponseLineOnlyForAnItemTheWindowMarked)
{
    PellmoraLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setBounds (0, 0, 230, 81);
    // The item's text already ends in the mark's words, but it was added directly and not through
    // setCabinetItemText(), so no mark goes with it.
    box.addItem ("4x12 V30" + getOwnResponseMark(), 1);
    box.addItem ("4x12 Green", 2);
    box.setSelectedId (1, juce::dontSendNotification);

    const auto unmarked = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);

    setCabinetItemText (box, 1, "4x12 V30", getOwnResponseWords());
    box.setSelectedId (1, juce::dontSendNotification);
    const auto marked = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);

    // The text is the same as before the marking, so the amber counted below comes from the mark
    // and not from different words.
    EXPECT_EQ (box.getItemText (0), "4x12 V30" + getOwnResponseMark());
    EXPECT_EQ (amberPixels (unmarked), 0);
    EXPECT_GT (amberPixels (marked), 20);
    box.setLookAndFeel (nullptr);
}
} // namespace
