#include "PluginEditor.h"

#include "Editor/FaceplateControls.h"
#include "Editor/FaceplatePictures.h"
#include "Editor/LookAndFeelMarks.h"
#include "Editor/Palette.h"
#include "ParameterTable.h"
#include "Responses/CabinetDesignText.h"
#include "Responses/Cabinets.h"
#include "Responses/OwnResponses.h"

namespace
{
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

void drawFallbackPlate (juce::Graphics& g, juce::Rectangle<float> window)
{
    const auto plate = window.reduced (14.0f);

    g.setGradientFill (juce::ColourGradient (Palette::plateTopLeft, plate.getTopLeft(),
                                             Palette::plateBottomRight, plate.getBottomRight(), true));
    g.fillRoundedRectangle (plate, 32.0f);

    g.setColour (Palette::plateRim);
    g.drawRoundedRectangle (plate.reduced (1.5f), 32.0f, 1.5f);

    g.setColour (Palette::plateScratch);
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

    addBlankLabels();
    setUpAmpButtons();
    setUpKnobs();
    setUpCabinetBox();
    setUpFootswitch();
    loadPictures();
    listenToParameters();
    updateResizeConstraints();

    // A session restored before the window opened may have had its design mended.
    audioProcessor.cabinetDesignChanges.addChangeListener (this);

    if (const auto words = audioProcessor.takeCabinetDesignNotice(); words.isNotEmpty())
        notice.show (words);
}

PellmoraAudioProcessorEditor::~PellmoraAudioProcessorEditor()
{
    // Unregister first: automation must not reach an editor that is half gone.
    audioProcessor.cabinetDesignChanges.removeChangeListener (this);
    audioProcessor.apvts.removeParameterListener (ParameterId::ampModel, this);
    audioProcessor.apvts.removeParameterListener (ParameterId::bypass, this);
    setLookAndFeel (nullptr);
}

//==============================================================================
std::array<PellmoraAudioProcessorEditor::Knob, 5> PellmoraAudioProcessorEditor::getKnobs()
{
    return { {
        { bassSlider, bassLabel, "BASS", ParameterId::bass, bassAttachment },
        { midSlider, midLabel, "MID", ParameterId::mid, midAttachment },
        { trebleSlider, trebleLabel, "TREBLE", ParameterId::treble, trebleAttachment },
        { gainSlider, gainLabel, "GAIN", ParameterId::gain, gainAttachment },
        { volumeSlider, volumeLabel, "VOLUME", ParameterId::volume, volumeAttachment },
    } };
}

void PellmoraAudioProcessorEditor::addBlankLabels()
{
    for (auto* label : { &blankLabel1, &blankLabel2, &blankLabel3 })
        addAndMakeVisible (label);
}

void PellmoraAudioProcessorEditor::setUpAmpButtons()
{
    const std::array<juce::TextButton*, 3> ampButtons { &ampCleanButton, &ampFullButton, &ampHiGainButton };
    const std::array<const char*, 3> ampButtonIDs { "hit-clean", "hit-full", "hit-higain" };

    for (int ampIndex = 0; ampIndex < (int) ampButtons.size(); ++ampIndex)
    {
        auto& button = *ampButtons[(size_t) ampIndex];

        // Which amp is selected is painted from the parameter, never kept as a button state.
        makeInvisibleButton (button, ampButtonIDs[(size_t) ampIndex], false);
        addAndMakeVisible (button);

        button.onClick = [this, ampIndex]
        {
            setAmpModel (ampIndex);
            repaint();
        };
    }
}

void PellmoraAudioProcessorEditor::setUpKnobs()
{
    for (const auto& knob : getKnobs())
    {
        makePedalKnob (knob.slider);
        addAndMakeVisible (knob.slider);

        knob.label.setText (knob.printedName, juce::dontSendNotification);
        addAndMakeVisible (knob.label);
    }

    for (const auto& knob : getKnobs())
        knob.attachment = std::make_unique<SliderAttachment> (audioProcessor.apvts, knob.parameterId, knob.slider);
}

void PellmoraAudioProcessorEditor::setUpCabinetBox()
{
    addAndMakeVisible (cabLabel);

    makeCabinetBox (cabBox, getCabinetNames());
    addAndMakeVisible (cabBox);

    cabAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        audioProcessor.apvts, ParameterId::cab, cabBox);
    updateCabinetMarks();

    responsesMenu.onOutcome = [this] (const OwnResponseOutcome& outcome)
    {
        notice.show (outcome.message);
        updateCabinetMarks();
    };

    responsesMenu.onWorking = [this] (const juce::String& text) { notice.showUntilReplaced (text); };
}

void PellmoraAudioProcessorEditor::setUpFootswitch()
{
    makeInvisibleButton (bypassButton, "bypass", true);
    addAndMakeVisible (bypassButton);

    bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        audioProcessor.apvts, ParameterId::bypass, bypassButton);

    // The light is painted by the editor, so every change of the footswitch repaints the whole window.
    bypassButton.onStateChange = [this] { repaint(); };
}

void PellmoraAudioProcessorEditor::loadPictures()
{
    backgroundImage = loadFaceplatePicture();

    if (backgroundImage.isValid())
    {
        // A replacement faceplate brings its own proportions: the window follows them.
        backgroundSize = { (float) backgroundImage.getWidth(), (float) backgroundImage.getHeight() };
        updateResizeConstraints();
        resized();
        repaint();
    }

    for (const auto& knob : getKnobs())
        if (auto picture = loadKnobPicture (knob.parameterId); picture.isValid())
            customLookAndFeel.knobImages[&knob.slider] = picture;

    bypassLightImage = loadBypassLightPicture();
    bypassLightBounds = { 202.0f, 1351.0f, 35.0f, 35.0f };
}

void PellmoraAudioProcessorEditor::listenToParameters()
{
    audioProcessor.apvts.addParameterListener (ParameterId::ampModel, this);
    audioProcessor.apvts.addParameterListener (ParameterId::bypass, this);
}

//==============================================================================
// Only clicks on the faceplate itself arrive here; the controls take their own.
void PellmoraAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        showFaceplateMenu (*this, audioProcessor, responsesMenu, getTunerMenuItem(), event.getScreenPosition(),
                           [this] { openCabinetDesigner(); });
}

TunerMenuItem PellmoraAudioProcessorEditor::getTunerMenuItem()
{
    const auto tunerIsShowing = tunerPanel != nullptr && tunerPanel->isVisible();

    return { tunerIsShowing, [editor = SafePointer (this), tunerIsShowing]
    {
        if (editor != nullptr)
            editor->showTuner (! tunerIsShowing);
    } };
}

// Hiding the panel hides its display, which closes the tuner: the sound comes back at the next block.
void PellmoraAudioProcessorEditor::showTuner (bool shouldShow)
{
    if (shouldShow && tunerPanel == nullptr)
    {
        tunerPanel = std::make_unique<TunerPanel> (audioProcessor, [this] { showTuner (false); });
        tunerPanel->setBounds (getLocalBounds());
        addChildComponent (*tunerPanel);
    }

    if (tunerPanel != nullptr)
    {
        tunerPanel->setVisible (shouldShow);

        if (shouldShow)
            tunerPanel->toFront (false);
    }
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

    // A file that will be refused says why before it is let go, as far as its header tells:
    // this runs on the message thread at every drag, so the sound is decoded only once dropped.
    if (const auto check = checkResponseToUse (juce::File (files[0]), ResponseCheckDepth::header); ! check.isUsable())
    {
        notice.showUntilHidden (check.reason);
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
    const auto processingRate = audioProcessor.getSampleRate();
    const auto design = audioProcessor.getCabinetDesign();

    // A design plays before the player's file, so its mark wins.
    for (int cabIndex = 0; cabIndex < names.size(); ++cabIndex)
        setCabinetItemText (cabBox, cabIndex + 1, names[cabIndex],
                            design && design->cabIndex == cabIndex ? getDesignedCabinetWords()
                                : hasOwnResponse (cabIndex, processingRate) ? getOwnResponseWords() : juce::String());

    cabBox.setSelectedId (selectedId, juce::dontSendNotification);
}

//==============================================================================
void PellmoraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (Palette::window);

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat());
    else
        drawFallbackPlate (g, getLocalBounds().toFloat());

    paintHighlights (g);
    noiseGateMark.paint (g, { (float) getWidth() / backgroundSize.width, (float) getHeight() / backgroundSize.height });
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

    const auto model = (int) audioProcessor.apvts.getRawParameterValue (ParameterId::ampModel)->load();

    if (model >= 0 && model < (int) ampHitAreas.size())
    {
        const auto& area = ampHitAreas[(size_t) model];
        g.setColour (Palette::amber);
        g.drawRect (juce::Rectangle<float> (area.getX() * sx, area.getY() * sy,
                                            area.getWidth() * sx, area.getHeight() * sy),
                    2.0f);
    }

    const auto bypassed = audioProcessor.apvts.getRawParameterValue (ParameterId::bypass)->load() > 0.5f;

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

    if (tunerPanel != nullptr)
        tunerPanel->setBounds (getLocalBounds());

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

    // Every menu the window opens grows with it, as the cabinet list does with its box.
    customLookAndFeel.setMenuFont (customLookAndFeel.getCabinetListFont (cabBox));

    if (designerPanel != nullptr)
        designerPanel->setBounds (getLocalBounds().reduced (juce::roundToInt (0.02f * (float) getWidth())));
}

//==============================================================================
void PellmoraAudioProcessorEditor::openCabinetDesigner()
{
    const auto chosenCab = responsesMenu.getChosenCabinet();
    const auto design = audioProcessor.getCabinetDesign();

    if (! design || design->cabIndex != chosenCab)
        audioProcessor.useCabinetDesign (design ? design->design : findFactoryCabinetDesign (chosenCab).value_or (CabinetDesign {}),
                                         chosenCab);

    updateCabinetMarks();

    if (designerPanel == nullptr)
    {
        designerPanel = std::make_unique<CabinetDesignerPanel> (audioProcessor);
        designerPanel->onClose = [this] { closeCabinetDesigner(); };
        designerPanel->onNotice = [this] (const juce::String& words) { notice.show (words); };
        addAndMakeVisible (*designerPanel);
        resized();
    }

    designerPanel->showProcessorDesign();
}

void PellmoraAudioProcessorEditor::closeCabinetDesigner()
{
    // Called from the panel's own button: it goes once that click is over.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<PellmoraAudioProcessorEditor> (this)]
    {
        if (safeThis != nullptr)
            safeThis->designerPanel.reset();
    });

    if (designerPanel != nullptr)
        designerPanel->setVisible (false);
}

// The design started, changed, ended or came with a restored session.
void PellmoraAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateCabinetMarks();

    // A restored session without a design has ended the one the panel showed.
    if (designerPanel != nullptr && ! audioProcessor.getCabinetDesign())
        closeCabinetDesigner();
    else if (designerPanel != nullptr)
        designerPanel->showProcessorDesign();

    if (const auto words = audioProcessor.takeCabinetDesignNotice(); words.isNotEmpty())
        notice.show (words);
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
    if (parameterID != ParameterId::ampModel && parameterID != ParameterId::bypass)
        return;

    // Host automation may arrive on the audio thread, which must never touch a component.
    if (juce::MessageManager::existsAndIsCurrentThread())
        repaint();
    else
        repaintFromOtherThreads.request();
}

void PellmoraAudioProcessorEditor::setAmpModel (int ampIndex)
{
    auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (audioProcessor.apvts.getParameter (ParameterId::ampModel));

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
