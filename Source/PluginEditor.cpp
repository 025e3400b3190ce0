#include "PluginEditor.h"

#include "Responses/Cabinets.h"
#include "Editor/FaceplateMenu.h"
#include "Responses/OwnResponses.h"
#include "Responses/PluginFolders.h"

#include <BinaryData.h>

namespace
{
//==============================================================================
// Decodes an embedded picture; when the data is missing or cannot be decoded, a replacement
// file of the same name in the development folder stands in for it.
juce::Image loadImageFromBinaryOrFile (const void* data, int size, const juce::String& relativePath)
{
    if (data != nullptr)
    {
        juce::MemoryInputStream stream (data, (size_t) size, false);

        if (auto image = juce::ImageFileFormat::loadFrom (stream); image.isValid())
            return image;
    }

    const auto file = getDevelopmentFolder().getChildFile (relativePath);
    return file.existsAsFile() ? juce::ImageFileFormat::loadFrom (file) : juce::Image();
}

// The places where a replacement faceplate may lie, nearest to the developer first and the
// bundle's own Resources folder last.
juce::File findBackgroundImageFile()
{
    const juce::String name ("bg.png");
    const auto application = juce::File::getSpecialLocation (juce::File::currentApplicationFile);

    juce::Array<juce::File> candidates { getDevelopmentFolder().getChildFile (name),
                                         juce::File::getCurrentWorkingDirectory().getChildFile (name),
                                         application.getSiblingFile (name),
                                         application.getParentDirectory().getChildFile ("Resources").getChildFile (name) };

    if (const auto bundleResources = getOwnBundleResourcesFolder(); bundleResources != juce::File())
        candidates.add (bundleResources.getChildFile (name));

    for (const auto& candidate : candidates)
        if (candidate.existsAsFile())
            return candidate;

    return {};
}

//==============================================================================
struct FaceplatePlace
{
    float x, y, width, height;
};

// Where each control sits on the faceplate picture, in the order resized() places them:
// the three amp pictures, the five knob places, the cabinet window and the footswitch.
constexpr std::array<FaceplatePlace, 10> controlPlaces { {
    { 105.0f, 465.0f, 230.0f, 222.0f },
    { 403.0f, 485.0f, 230.0f, 222.0f },
    { 691.0f, 444.0f, 230.0f, 243.0f },
    { 136.0f, 799.0f, 166.0f, 166.0f },
    { 432.0f, 800.0f, 166.0f, 166.0f },
    { 723.0f, 800.0f, 166.0f, 166.0f },
    { 136.0f, 1055.0f, 166.0f, 166.0f },
    { 723.0f, 1055.0f, 166.0f, 166.0f },
    { 371.0f, 1080.0f, 293.0f, 104.0f },
    { 446.0f, 1306.0f, 137.0f, 137.0f },
} };

constexpr int minimumWidth = 400;
constexpr int maximumWidth = 1200;

const juce::Colour windowColour { 0xFF2A2F36 };
const juce::Colour selectedAmpColour { 0xFFECBE6C };
const juce::Colour cabinetTextColour { 0xFFECF2F8 };

// The faceplate picture is the button: the button itself must show nothing at all.
void makeTransparent (juce::TextButton& button)
{
    for (auto colourID : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                           juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        button.setColour (colourID, juce::Colours::transparentBlack);
}

void drawFallbackPlate (juce::Graphics& g, juce::Rectangle<float> window)
{
    const auto plate = window.reduced (14.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF42576F), plate.getTopLeft(),
                                             juce::Colour (0xFF223243), plate.getBottomRight(), true));
    g.fillRoundedRectangle (plate, 32.0f);

    g.setColour (juce::Colour (0x14FFFFFF));
    g.drawRoundedRectangle (plate.reduced (1.5f), 32.0f, 1.5f);

    g.setColour (juce::Colour (0x26E1EAF5));
    g.drawLine (42.0f, 38.0f, 186.0f, 23.0f, 1.2f);
    g.drawLine (516.0f, 700.0f, 640.0f, 712.0f, 1.0f);
}
} // namespace

//==============================================================================
PellmoraAudioProcessorEditor::PellmoraAudioProcessorEditor (PellmoraAudioProcessor& pluginProcessor)
    : AudioProcessorEditor (pluginProcessor),
      audioProcessor (pluginProcessor)
{
    // Installed before any child exists, so every child inherits it.
    setLookAndFeel (&customLookAndFeel);

    for (auto* label : { &blankLabel1, &blankLabel2, &blankLabel3 })
        addAndMakeVisible (label);

    const std::array<juce::TextButton*, 3> ampButtons { &ampCleanButton, &ampFullButton, &ampHiGainButton };

    for (auto* button : ampButtons)
    {
        // Which amp is selected is painted from the parameter, never kept as a button state.
        button->setClickingTogglesState (false);
        makeTransparent (*button);
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    const std::array<const char*, 3> ampButtonIDs { "hit-clean", "hit-full", "hit-higain" };

    for (int ampIndex = 0; ampIndex < (int) ampButtons.size(); ++ampIndex)
    {
        auto& button = *ampButtons[(size_t) ampIndex];
        button.setComponentID (ampButtonIDs[(size_t) ampIndex]);
        button.setButtonText ({});
        button.onClick = [this, ampIndex]
        {
            setAmpModel (ampIndex);
            repaint();
        };
    }

    struct Knob
    {
        juce::Slider& slider;
        juce::Label& label;
        const char* printedName;
        const char* parameterID;
        std::unique_ptr<SliderAttachment>& attachment;
        const char* pictureData;
        int pictureSize;
        const char* picturePath;
    };

    const std::array<Knob, 5> knobs { {
        { bassSlider, bassLabel, "BASS", "bass", bassAttachment,
          BinaryData::knobbass_png, BinaryData::knobbass_pngSize, "knobs/knob-bass.png" },
        { midSlider, midLabel, "MID", "mid", midAttachment,
          BinaryData::knobmid_png, BinaryData::knobmid_pngSize, "knobs/knob-mid.png" },
        { trebleSlider, trebleLabel, "TREBLE", "treble", trebleAttachment,
          BinaryData::knobtreble_png, BinaryData::knobtreble_pngSize, "knobs/knob-treble.png" },
        { gainSlider, gainLabel, "GAIN", "gain", gainAttachment,
          BinaryData::knobgain_png, BinaryData::knobgain_pngSize, "knobs/knob-gain.png" },
        { volumeSlider, volumeLabel, "VOLUME", "volume", volumeAttachment,
          BinaryData::knobvolume_png, BinaryData::knobvolume_pngSize, "knobs/knob-volume.png" },
    } };

    for (const auto& knob : knobs)
    {
        // A 288 degree sweep, symmetrical about 12 o'clock, that stops at both ends.
        knob.slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f,
                                         juce::MathConstants<float>::pi * 2.8f, true);
        knob.slider.setRange (0.0, 10.0, 0.01);
        addAndMakeVisible (knob.slider);

        knob.label.setText (knob.printedName, juce::dontSendNotification);
        addAndMakeVisible (knob.label);
    }

    for (const auto& knob : knobs)
        knob.attachment = std::make_unique<SliderAttachment> (audioProcessor.apvts, knob.parameterID, knob.slider);

    addAndMakeVisible (cabLabel);

    // Item ID = cabinet index + 1: the attachment maps the index to the item's place in the list.
    cabBox.addItemList (getCabinetNames(), 1);

    for (auto colourID : { juce::ComboBox::backgroundColourId, juce::ComboBox::outlineColourId,
                           juce::ComboBox::arrowColourId, juce::ComboBox::buttonColourId })
        cabBox.setColour (colourID, juce::Colours::transparentBlack);

    cabBox.setColour (juce::ComboBox::textColourId, cabinetTextColour);
    cabBox.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (cabBox);

    cabAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        audioProcessor.apvts, "cab", cabBox);
    updateCabinetMarks();

    responsesMenu.onOutcome = [this] (const OwnResponseOutcome& outcome)
    {
        notice.show (outcome.message);
        updateCabinetMarks();
    };

    bypassButton.setComponentID ("bypass");
    bypassButton.setButtonText ({});
    bypassButton.setClickingTogglesState (true);
    bypassButton.setWantsKeyboardFocus (false);
    makeTransparent (bypassButton);
    addAndMakeVisible (bypassButton);

    bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        audioProcessor.apvts, "bypass", bypassButton);

    // The light is painted by the editor, so every change of the footswitch repaints the whole window.
    bypassButton.onStateChange = [this] { repaint(); };

    backgroundImage = loadImageFromBinaryOrFile (BinaryData::bg_png, BinaryData::bg_pngSize, "bg.png");

    if (! backgroundImage.isValid())
        if (const auto file = findBackgroundImageFile(); file.existsAsFile())
            backgroundImage = juce::ImageFileFormat::loadFrom (file);

    if (backgroundImage.isValid())
    {
        // A replacement faceplate brings its own proportions: the window follows them.
        backgroundSize = { (float) backgroundImage.getWidth(), (float) backgroundImage.getHeight() };
        updateResizeConstraints();
        resized();
        repaint();
    }

    for (const auto& knob : knobs)
        if (auto picture = loadImageFromBinaryOrFile (knob.pictureData, knob.pictureSize, knob.picturePath);
            picture.isValid())
            customLookAndFeel.knobImages[&knob.slider] = picture;

    bypassLightImage = loadImageFromBinaryOrFile (BinaryData::bypasslight_png, BinaryData::bypasslight_pngSize,
                                                  "knobs/bypass-light.png");
    bypassLightBounds = { 202.0f, 1351.0f, 35.0f, 35.0f };

    audioProcessor.apvts.addParameterListener ("amp_model", this);
    audioProcessor.apvts.addParameterListener ("bypass", this);

    updateResizeConstraints();
}

PellmoraAudioProcessorEditor::~PellmoraAudioProcessorEditor()
{
    // Unregister first: automation must not reach an editor that is half gone.
    audioProcessor.apvts.removeParameterListener ("amp_model", this);
    audioProcessor.apvts.removeParameterListener ("bypass", this);
    setLookAndFeel (nullptr);
}

//==============================================================================
// Only clicks on the faceplate itself arrive here; the controls take their own.
void PellmoraAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        showFaceplateMenu (*this, audioProcessor, responsesMenu, event.getScreenPosition());
}

//==============================================================================
// One file at a time; any file, so that one that cannot be used is told why.
bool PellmoraAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1;
}

void PellmoraAudioProcessorEditor::fileDragEnter (const juce::StringArray& files, int, int)
{
    const auto cabIndex = responsesMenu.getChosenCabinet();
    const auto* cabinet = findCabinet (cabIndex);

    if (cabinet == nullptr || cabinet->impulseResponseFileName == nullptr)
    {
        notice.showUntilHidden (juce::String (cabinet != nullptr ? cabinet->name : "This cabinet")
                                + " takes no response file: choose another cabinet first");
        return;
    }

    // A file that will be refused says why before it is let go.
    if (const auto reason = findWhyResponseIsRefused (juce::File (files[0])); reason.isNotEmpty())
    {
        notice.showUntilHidden (reason);
        return;
    }

    const auto others = getCabinetsSharingResponse (cabIndex);
    notice.showUntilHidden ("Drop to use for " + juce::String (cabinet->name)
                            + (others.isEmpty() ? juce::String() : " (and " + others + ")"));
}

void PellmoraAudioProcessorEditor::fileDragExit (const juce::StringArray&)
{
    notice.hide();
}

void PellmoraAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    notice.hide();

    if (files.size() == 1)
        responsesMenu.useOwnResponseFile (juce::File (files[0]), responsesMenu.getChosenCabinet());
}

void PellmoraAudioProcessorEditor::updateCabinetMarks()
{
    // Only the texts change: the item IDs stay the cabinet indices + 1 the attachment relies on.
    // The box only counts an item as selected while its own text matches the item's, so the
    // selection is read before the texts change and set again after, which shows the new text.
    const auto selectedId = cabBox.getSelectedId();
    const auto names = getCabinetNames();

    for (int cabIndex = 0; cabIndex < names.size(); ++cabIndex)
        cabBox.changeItemText (cabIndex + 1, hasOwnResponse (cabIndex) ? names[cabIndex] + PellmoraLookAndFeel::getOwnResponseMark()
                                                                        : names[cabIndex]);

    cabBox.setSelectedId (selectedId, juce::dontSendNotification);
}

//==============================================================================
void PellmoraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (windowColour);

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat());
    else
        drawFallbackPlate (g, getLocalBounds().toFloat());

    paintHighlights (g);
}

// Messages lie over the controls; the faceplate menu is a later child and opens above them.
void PellmoraAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    notice.paint (g, getLocalBounds().toFloat(), getLookAndFeel());
}

// Painted with the faceplate, beneath every child: no control covers the amp frames or the
// light, and the menu that opens inside the window covers both.
void PellmoraAudioProcessorEditor::paintHighlights (juce::Graphics& g)
{
    const auto sx = (float) getWidth() / backgroundSize.width;
    const auto sy = (float) getHeight() / backgroundSize.height;

    const auto model = (int) audioProcessor.apvts.getRawParameterValue ("amp_model")->load();

    if (model >= 0 && model < (int) ampHitAreas.size())
    {
        const auto& area = ampHitAreas[(size_t) model];
        g.setColour (selectedAmpColour);
        g.drawRect (juce::Rectangle<float> (area.getX() * sx, area.getY() * sy,
                                            area.getWidth() * sx, area.getHeight() * sy),
                    2.0f);
    }

    const auto bypassed = audioProcessor.apvts.getRawParameterValue ("bypass")->load() > 0.5f;

    if (bypassed || ! bypassLightImage.isValid())
        return;

    // The glow is wider than the light's place: the picture is centred on it at its own size.
    const auto size = (float) bypassLightImage.getWidth();
    const auto centre = bypassLightBounds.getCentre();

    g.drawImage (bypassLightImage,
                 (int) ((centre.x - 0.5f * size) * sx), (int) ((centre.y - 0.5f * size) * sy),
                 (int) (size * sx), (int) (size * sy),
                 0, 0, bypassLightImage.getWidth(), bypassLightImage.getHeight());
}

void PellmoraAudioProcessorEditor::resized()
{
    // The faceplate carries all the lettering; the labels never take space.
    for (auto* label : { &blankLabel1, &blankLabel2, &blankLabel3, &bassLabel, &midLabel,
                         &trebleLabel, &gainLabel, &volumeLabel, &cabLabel })
        label->setBounds ({});

    const auto sx = (float) getWidth() / backgroundSize.width;
    const auto sy = (float) getHeight() / backgroundSize.height;

    const std::array<juce::Component*, controlPlaces.size()> controls {
        &ampCleanButton, &ampFullButton, &ampHiGainButton, &bassSlider, &midSlider,
        &trebleSlider, &gainSlider, &volumeSlider, &cabBox, &bypassButton
    };

    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto& place = controlPlaces[i];
        controls[i]->setBounds (juce::roundToInt (place.x * sx), juce::roundToInt (place.y * sy),
                                juce::roundToInt (place.width * sx), juce::roundToInt (place.height * sy));

        if (i < ampHitAreas.size())
            ampHitAreas[i] = { place.x, place.y, place.width, place.height };
    }
}

void PellmoraAudioProcessorEditor::parentSizeChanged()
{
    auto* parent = getParentComponent();

    if (! isResizable() || parent == nullptr)
        return;

    // Fill the host's window as far as the faceplate's proportions allow, centred in it.
    const auto ratio = (double) backgroundSize.width / (double) backgroundSize.height;
    const auto parentWidth = parent->getWidth();
    const auto parentHeight = parent->getHeight();

    auto width = parentWidth;
    auto height = parentHeight;

    if ((double) parentWidth / (double) parentHeight > ratio)
        width = juce::roundToInt (parentHeight * ratio);
    else
        height = juce::roundToInt (parentWidth / ratio);

    width = juce::jmax (1, width);
    height = juce::jmax (1, height);

    const juce::Rectangle<int> centred ((parentWidth - width) / 2, (parentHeight - height) / 2, width, height);

    if (centred != getBounds())
        setBoundsConstrained (centred);
}

//==============================================================================
void PellmoraAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float)
{
    if (parameterID != "amp_model" && parameterID != "bypass")
        return;

    // Host automation may arrive on the audio thread, which must never touch a component.
    if (juce::MessageManager::existsAndIsCurrentThread())
        repaint();
    else
        repaintFromOtherThreads.request();
}

void PellmoraAudioProcessorEditor::setAmpModel (int ampIndex)
{
    auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (audioProcessor.apvts.getParameter ("amp_model"));

    if (parameter == nullptr)
        return;

    // One complete gesture per click, so the host records it as one automation event,
    // even when the amp was already selected.
    const auto value = parameter->convertTo0to1 ((float) ampIndex);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
}

void PellmoraAudioProcessorEditor::updateResizeConstraints()
{
    setResizable (true, true);

    const auto ratio = (double) backgroundSize.width / (double) backgroundSize.height;

    // An editor without a size gets the minimum size here: that is the opening size, which
    // fits a 768 pixel high laptop screen together with the host's window frame.
    setResizeLimits (minimumWidth, juce::roundToInt (minimumWidth / ratio),
                     maximumWidth, juce::roundToInt (maximumWidth / ratio));

    if (auto* boundsConstrainer = getConstrainer())
        boundsConstrainer->setFixedAspectRatio (ratio);

    if (getWidth() > 0 && getHeight() > 0)
        setBoundsConstrained (getBounds());
}
