/*
 * Edits the cabinet design the processor holds and draws the curve of the response it yields. A
 * change to a control gathers all of them into one CabinetDesign and hands it over; the curve
 * comes back separately, through a timer that measures the processor's response again when it has
 * changed. Loading a design into the controls sends no notification, so showing one does not play
 * it. Messages and closing go through onNotice and onClose, which the owner may leave unset.
 */
#include "CabinetDesignerPanel.h"

#include "Dsp/CabinetModel.h"
#include "Palette.h"
#include "Responses/Cabinets.h"
#include "Responses/DesignedResponseFile.h"
#include "Responses/OwnResponses.h"

namespace
{
// In pixels of the panel at the window's opening width of 400; everything scales with it.
constexpr float margin = 10.0f, rowHeight = 30.0f, labelWidth = 96.0f, gap = 6.0f, titleHeight = 30.0f;
// The bottom of the curve's frame; quieter levels are drawn along that edge.
constexpr float lowestCurveDb = -36.0f;
constexpr int curveChecksPerSecond = 15;

juce::String sliderSuffix (const CabinetDesignSliderKey& key)
{
    return juce::String (key.unit) == "cm" ? " cm" : juce::String();
}
}

//==============================================================================
CabinetDesignerPanel::CabinetDesignerPanel (PellmoraAudioProcessor& processorToDesignFor)
    : processor (processorToDesignFor)
{
    setComponentID ("cabinet-designer");

    title.setText (juce::String::fromUTF8 ("Design a cabinet"), juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (title);

    closeButton.setComponentID ("design-close");
    // onClose is looked up at the click, so the owner can set it after construction.
    closeButton.onClick = [this] { if (onClose != nullptr) onClose(); };
    addAndMakeVisible (closeButton);

    for (size_t i = 0; i < choices.size(); ++i)
    {
        const auto& key = cabinetDesignChoiceKeys[i];
        choiceLabels[i].setText (key.label, juce::dontSendNotification);
        addAndMakeVisible (choiceLabels[i]);

        choices[i].setComponentID (juce::String ("design-") + key.key);
        // JUCE keeps ID 0 for "nothing selected", so the IDs cannot start at the part index
        // itself.
        choices[i].addItemList (key.getNames(), 1);   // item ID = part index + 1
        choices[i].onChange = [this] { playDesign(); };
        addAndMakeVisible (choices[i]);
    }

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        const auto& key = cabinetDesignSliderKeys[i];
        sliderLabels[i].setText (key.label, juce::dontSendNotification);
        addAndMakeVisible (sliderLabels[i]);

        auto& slider = sliders[i];
        slider.setComponentID (juce::String ("design-") + key.key);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 70, 20);
        // The distance moves in steps of 0.1, the other settings in steps of 0.01. setValue()
        // snaps to these steps too, so a finer value in a loaded design reads back rounded.
        slider.setRange (key.range.low, key.range.high, key.field == &CabinetDesign::distanceCm ? 0.1 : 0.01);
        slider.setTextValueSuffix (sliderSuffix (key));
        slider.onValueChange = [this] { playDesign(); };
        addAndMakeVisible (slider);
    }

    saveButton.setComponentID ("design-save");
    saveButton.onClick = [this] { saveResponse(); };
    addAndMakeVisible (saveButton);

    factoryButton.setComponentID ("design-factory");
    factoryButton.onClick = [this] { backToFactoryResponse(); };
    addAndMakeVisible (factoryButton);

    showProcessorDesign();
    startTimerHz (curveChecksPerSecond);
}

CabinetDesignerPanel::~CabinetDesignerPanel() = default;

//==============================================================================
void CabinetDesignerPanel::showProcessorDesign()
{
    // With no design under way the controls show a fresh SessionCabinetDesign's defaults, and the
    // processor is told nothing.
    const auto design = processor.getCabinetDesign().value_or (SessionCabinetDesign {}).design;

    for (size_t i = 0; i < choices.size(); ++i)
        choices[i].setSelectedId (design.*(cabinetDesignChoiceKeys[i].field) + 1, juce::dontSendNotification);

    for (size_t i = 0; i < sliders.size(); ++i)
        sliders[i].setValue (design.*(cabinetDesignSliderKeys[i].field), juce::dontSendNotification);

    updateCurve();
}

// Undoes the + 1 of the item IDs, so ID 3 is part index 2. A field without a control keeps its
// default.
CabinetDesign CabinetDesignerPanel::readDesign() const
{
    CabinetDesign design;

    for (size_t i = 0; i < choices.size(); ++i)
        design.*(cabinetDesignChoiceKeys[i].field) = choices[i].getSelectedId() - 1;

    for (size_t i = 0; i < sliders.size(); ++i)
        design.*(cabinetDesignSliderKeys[i].field) = sliders[i].getValue();

    return design;
}

// Runs at every step of a dragged slider and leaves the curve alone: the timer picks up the new
// response once the processor has it.
void CabinetDesignerPanel::playDesign()
{
    processor.useCabinetDesign (readDesign());
}

void CabinetDesignerPanel::saveResponse()
{
    const auto response = processor.getCabinetDesignResponse();

    // Without onNotice nothing is written either, so no save goes unreported.
    if (response == nullptr || onNotice == nullptr)
        return;

    const auto saved = saveDesignedResponseToPlayersFolder (*response, describeCabinetDesign (readDesign()));
    onNotice (saved.error.isNotEmpty() ? "Not saved: " + saved.error
                                       : "Saved as " + saved.file.getFileName() + " in your responses folder");
}

void CabinetDesignerPanel::backToFactoryResponse()
{
    // Read before the design is ended, because the message below still needs its cabinet index.
    const auto design = processor.getCabinetDesign();
    processor.endCabinetDesign();

    if (design && onNotice != nullptr)
    {
        const auto* cabinet = findCabinet (design->cabIndex);
        const juce::String name (cabinet != nullptr ? cabinet->name : "The cabinet");
        onNotice (name + (hasOwnResponse (design->cabIndex) ? " plays your response again" : " plays the factory response again"));
    }

    // The panel closes even when no design was under way and no message was shown.
    if (onClose != nullptr)
        onClose();
}

//==============================================================================
void CabinetDesignerPanel::timerCallback()
{
    updateCurve();
}

void CabinetDesignerPanel::updateCurve()
{
    const auto response = processor.getCabinetDesignResponse();

    // A new response is told by its pointer, not its samples, so a tick without a change costs one
    // comparison and no transform.
    if (response == measuredResponse)
        return;

    measuredResponse = response;
    // No response gives an empty curve, for which paint() draws the grid alone.
    curve = response != nullptr ? measureResponseCurve (*response, cabinetDesignSampleRate) : ResponseCurve {};
    // The loudest point lies on the frame's top edge, where half the stroke falls outside it,
    // hence the slightly larger area.
    repaint (getCurveArea().toNearestInt().expanded (2));
}

//==============================================================================
juce::Rectangle<float> CabinetDesignerPanel::getCurveArea() const
{
    const auto s = getScale();
    // Room for the title and seven control rows: at scale 1 the top is 10 + 30 + 7 * 36 = 292.
    // resized() places as many rows as the arrays hold, so the 7 must follow their sizes.
    const auto top = (margin + titleHeight + 7.0f * (rowHeight + gap)) * s;
    const auto bottom = (float) getHeight() - (margin + 2.0f * (rowHeight + gap)) * s;
    // A panel too low for all its rows gets a curve area of height 0, never a negative one.
    return { margin * s, top, (float) getWidth() - 2.0f * margin * s, juce::jmax (0.0f, bottom - top) };
}

void CabinetDesignerPanel::paint (juce::Graphics& g)
{
    const auto s = getScale();
    g.setColour (Palette::menuBackground.withAlpha (0.96f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f * s);
    g.setColour (Palette::menuHighlight);
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 8.0f * s, 2.0f * s);

    // The look and feel leaves a box undrawn (the cabinet's is part of the faceplate): each
    // choice gets its frame and arrow here, beneath its text.
    for (const auto& box : choices)
    {
        const auto frame = box.getBounds().toFloat();
        g.setColour (Palette::boxBackground);
        g.fillRoundedRectangle (frame, 4.0f * s);
        g.setColour (Palette::boxOutline);
        g.drawRoundedRectangle (frame.reduced (0.5f), 4.0f * s, 1.0f);

        // A square at the box's right end, cut by 35% on every side: a box 30 high leaves an arrow
        // 9 wide.
        const auto arrow = frame.withLeft (frame.getRight() - frame.getHeight()).reduced (frame.getHeight() * 0.35f);
        juce::Path triangle;
        triangle.addTriangle (arrow.getTopLeft(), arrow.getTopRight(), arrow.getBottomLeft().withX (arrow.getCentreX()));
        g.setColour (Palette::boxText);
        g.fillPath (triangle);
    }

    const auto area = getCurveArea();
    g.setColour (Palette::boxBackground);
    g.fillRect (area);
    g.setColour (Palette::boxOutline);
    g.drawRect (area, 1.0f);

    // Lines at 100 Hz, 1 kHz and 10 kHz, and every 12 dB.
    const auto xOf = [&area] (double hz) { return area.getX() + area.getWidth() * (float) (std::log (hz / 40.0) / std::log (16000.0 / 40.0)); };
    // Both values are negative, so 0 dB is the top, -12 dB a third of the way down and -36 dB the
    // bottom.
    const auto yOf = [&area] (double db) { return area.getY() + area.getHeight() * (float) juce::jlimit (0.0, 1.0, db / lowestCurveDb); };

    // xOf spans 40 Hz to 16 kHz, the default range of measureResponseCurve(), so the curve fills
    // the width; the two must change together. 1 kHz falls at about 0.54 of it.
    for (const auto hz : { 100.0, 1000.0, 10000.0 })
        g.drawVerticalLine (juce::roundToInt (xOf (hz)), area.getY(), area.getBottom());

    // Draws -12 and -24 dB; -36 dB would fall on the frame itself.
    for (auto db = -12.0; db > lowestCurveDb; db -= 12.0)
        g.drawHorizontalLine (juce::roundToInt (yOf (db)), area.getX(), area.getRight());

    if (curve.frequencies.size() < 2)
        return;

    juce::Path path;

    for (size_t i = 0; i < curve.frequencies.size(); ++i)
    {
        const juce::Point<float> point { xOf (curve.frequencies[i]), yOf (curve.levelsDb[i]) };

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    g.setColour (Palette::amber);
    g.strokePath (path, juce::PathStrokeType (2.0f * s));
}

// Rows are stacked from the top and the buttons placed from the bottom; the curve gets what lies
// between. getCurveArea() works that out from the same constants, so a change to the layout here
// needs one there.
void CabinetDesignerPanel::resized()
{
    const auto s = getScale();
    auto area = getLocalBounds().toFloat().reduced (margin * s);

    auto titleRow = area.removeFromTop (titleHeight * s);
    closeButton.setBounds (titleRow.removeFromRight (70.0f * s).reduced (0.0f, 2.0f * s).toNearestInt());
    titleRow.removeFromRight (gap * s);
    title.setBounds (titleRow.toNearestInt());
    title.setFont (juce::Font (17.0f * s, juce::Font::bold));

    // Each call takes a gap and a row off the top of the remaining area, so the order of the calls
    // is the order on screen.
    const auto placeRow = [&] (juce::Label& label, juce::Component& control)
    {
        area.removeFromTop (gap * s);
        auto row = area.removeFromTop (rowHeight * s);
        label.setBounds (row.removeFromLeft (labelWidth * s).toNearestInt());
        row.removeFromLeft (gap * s);
        label.setFont (juce::Font (14.0f * s));
        control.setBounds (row.toNearestInt());
    };

    for (size_t i = 0; i < choices.size(); ++i)
        placeRow (choiceLabels[i], choices[i]);

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        placeRow (sliderLabels[i], sliders[i]);
        // The constructor's 70 by 20 text box does not scale, so its size is set again for each
        // new scale.
        sliders[i].setTextBoxStyle (juce::Slider::TextBoxRight, false, juce::roundToInt (70.0f * s), juce::roundToInt (rowHeight * s * 0.8f));
    }

    // Starts again from the whole panel, since the rows have used up part of area. The block is
    // two rows and a gap, 66 pixels at scale 1.
    auto buttons = getLocalBounds().toFloat().reduced (margin * s);
    buttons = buttons.removeFromBottom (2.0f * rowHeight * s + gap * s);
    saveButton.setBounds (buttons.removeFromTop (rowHeight * s).toNearestInt());
    buttons.removeFromTop (gap * s);
    factoryButton.setBounds (buttons.toNearestInt());
}
