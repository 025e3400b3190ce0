#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <optional>

//==============================================================================
/** The pedal's controls on top of the faceplate picture: knobs are turned knob pictures,
    the click areas and the footswitch are invisible, and the cabinet box shows only its text,
    so the box painted on the faceplate shows through.
*/
class PellmoraLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    PellmoraLookAndFeel();
    ~PellmoraLookAndFeel() override = default;

    //==============================================================================
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    /** The opened cabinet list follows the box: its text is the size of the name in the box (never
        smaller than a menu's own), its rows and ticks are sized to that text. Every other menu
        drawn through this look and feel (the faceplate's, the app's Options menu) has the text
        the window last gave it with setMenuFont, its rows and ticks sized to that; JUCE's menu
        font until then. */
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item& item, const juce::PopupMenu::Options& options) override;
    void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                               int& idealWidth, int& idealHeight,
                                               const juce::PopupMenu::Options& options) override;

    /** The cabinet list's font for a box of this size. */
    juce::Font getCabinetListFont (juce::ComboBox& box);

    /** The font of the other menus: the window sets it as it is resized, so they grow with it. */
    void setMenuFont (const juce::Font& font)   { menuFont = font; }

    /** A cabinet that plays the player's own response (marked so by the editor, see
        LookAndFeelMarks.h) is drawn in the cabinet window on two lines, the name first, so a
        narrow window never cuts the name off. */
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    //==============================================================================
    /** The picture of each knob, keyed by its slider; a slider without a valid picture gets a drawn knob. */
    std::map<juce::Slider*, juce::Image> knobImages;

private:
    // JUCE's own menus are drawn in 17 px text cut down to fit their rows, about 16 px at the
    // opening size; the cabinet list never gets smaller than that.
    static constexpr float minimumMenuFontHeight = 16.0f;

    // Set only while a row of the cabinet list is measured or drawn, on the message thread.
    std::optional<juce::Font> cabinetListFont;
    std::optional<juce::Font> menuFont;

    std::optional<juce::Font> findCabinetListFont (const juce::PopupMenu::Options& options);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PellmoraLookAndFeel)
};
