/*
 * Runs the app's top-level window around a plug-in holder, which gives it the processor and the
 * device manager. The content shows the processor's editor, so both the destructor and the reset
 * stop playing and clear the content before the processor goes. Size, position and input trim are
 * read from the settings when the window is built; the trim is written back as it changes, the
 * rest in the destructor. The title is worked out anew by updateTitle, which runs on device
 * manager changes and on a timer that also drives reconnection. The settings may be null, and then
 * nothing is restored or stored here.
 */
#include "PellmoraStandaloneWindow.h"

#include "AudioDeviceReconnection.h"
#include "InputTrim.h"
#include "StandaloneOptionsMenu.h"

PellmoraStandaloneWindow::PellmoraStandaloneWindow (const juce::String& appName, juce::PropertySet* settingsToUse)
    : juce::DocumentWindow (appName,
                            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      title (appName),
      settings (settingsToUse),
      pluginHolder (std::make_unique<PellmoraPluginHolder> (settingsToUse))
{
    setConstrainer (&constrainer);
    // The last argument puts these buttons on the right, which leaves the left end of the title
    // bar to the Options button that resized() places there.
    setTitleBarButtonsRequired (juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);

    // The window's own child, in its title bar: the content is the window's other child.
    Component::addAndMakeVisible (optionsButton);
    optionsButton.setTriggeredOnMouseDown (true);
    optionsButton.onClick = [this]
    {
        showStandaloneOptionsMenu ({ *this, [this] { return getAudioProcessor(); }, getMenuLookAndFeel(),
                                     [this] (int item) { handleMenuResult (item); } });
    };

    // Set before the listener is added, so that reading the stored trim does not itself call
    // valueChanged and write it back. Without settings the trim starts at 0 dB.
    trimDecibels = settings != nullptr ? InputTrim::readDecibels (*settings) : 0.0f;
    trimDecibels.addListener (this);

    // The order matters: restoring the size needs the editor that the content brings, and placing
    // the window needs the width and height it has once it has followed the editor.
    updateContent();
    restoreFaceplateSize();
    placeWhereItWasLeft();

    if (auto* editor = getEditor())
        setResizable (editor->isResizable(), false);

    getDeviceManager().addChangeListener (this);
    updateTitle();

    // A device that goes away under the app (the JACK server stops) is closed by its own
    // driver without a word to the device manager; only looking tells.
    startTimer (timerMilliseconds);
}

PellmoraStandaloneWindow::~PellmoraStandaloneWindow()
{
    // Done first, while the holder and the device manager it owns still exist.
    getDeviceManager().removeChangeListener (this);

    if (settings != nullptr)
    {
        settings->setValue ("windowX", getX());
        settings->setValue ("windowY", getY());

        // Read before the content is cleared below, since getEditor() finds the editor through the
        // content.
        if (auto* editor = getEditor())
        {
            settings->setValue (editorWidthSetting, editor->getWidth());
            settings->setValue (editorHeightSetting, editor->getHeight());
        }
    }

    pluginHolder->stopPlaying();
    clearContentComponent();
    pluginHolder = nullptr;
}

juce::AudioProcessorEditor* PellmoraStandaloneWindow::getEditor() const
{
    // Gives nullptr while there is no content, as in the middle of a reset, so callers check the
    // result.
    auto* content = dynamic_cast<AppWindowContent*> (getContentComponent());
    return content != nullptr ? content->getEditor() : nullptr;
}

juce::LookAndFeel& PellmoraStandaloneWindow::getMenuLookAndFeel()
{
    auto* editor = getEditor();
    return editor != nullptr ? editor->getLookAndFeel() : getLookAndFeel();
}

void PellmoraStandaloneWindow::updateContent()
{
    // The window owns the content and deletes the previous one when this replaces it. The last
    // argument fits the window to the new content's size.
    setContentOwned (new AppWindowContent (*pluginHolder, trimDecibels), true);
}

//==============================================================================
void PellmoraStandaloneWindow::handleMenuResult (int result)
{
    // IDs outside 1 to 4 fall through to the default and do nothing, so menu items with other IDs
    // can arrive here without effect.
    switch (result)
    {
        case 1:  pluginHolder->showAudioSettingsDialog(); break;
        case 2:  pluginHolder->askUserToSaveState(); break;
        case 3:  pluginHolder->askUserToLoadState(); break;
        case 4:  resetToDefaultState(); break;
        default: break;
    }
}

void PellmoraStandaloneWindow::resetToDefaultState()
{
    // Audio stops and the content goes before the processor is deleted, because an editor must not
    // outlive its processor. The stored state is removed before createPlugin(), so the new
    // processor is made with no "filterState" in the settings. Playing starts again only once
    // processor and content are both in place.
    pluginHolder->stopPlaying();
    clearContentComponent();
    pluginHolder->deletePlugin();

    if (settings != nullptr)
        settings->removeValue ("filterState");

    pluginHolder->createPlugin();
    updateContent();
    pluginHolder->startPlaying();
}

void PellmoraStandaloneWindow::closeButtonPressed()
{
    // The state is saved while the processor is still there. Quitting only posts a request, so
    // this window lives on past this call and its destructor stores size and position later.
    pluginHolder->savePluginState();
    juce::JUCEApplicationBase::quit();
}

void PellmoraStandaloneWindow::resized()
{
    // The base class lays out the title bar and the content first. The button then runs from 6
    // pixels below the top to 2 above the title bar's bottom: a bar of 26 gives a height of 18.
    DocumentWindow::resized();
    optionsButton.setBounds (8, 6, 60, getTitleBarHeight() - 8);
}

//==============================================================================
// The faceplate keeps its proportions whatever size it is given, so the saved size only
// matters to it through its own constraints; the window follows the faceplate.
void PellmoraStandaloneWindow::restoreFaceplateSize()
{
    auto* editor = getEditor();

    // Only the width is checked for; a missing height falls back to the editor's present one.
    if (settings != nullptr && editor != nullptr && settings->containsKey (editorWidthSetting))
        editor->setSize (settings->getIntValue (editorWidthSetting, editor->getWidth()),
                         settings->getIntValue (editorHeightSetting, editor->getHeight()));
}

// Where it was left, even when it is taller than the screen, with enough of its title bar on
// the screen it was on to be moved back; the middle of the main screen at first.
void PellmoraStandaloneWindow::placeWhereItWasLeft()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto width = getWidth(), height = getHeight();

    if (settings != nullptr && settings->containsKey ("windowX") && settings->containsKey ("windowY"))
    {
        const auto x = settings->getIntValue ("windowX"), y = settings->getIntValue ("windowY");
        // The display is chosen by the whole saved rectangle, not just its corner, so a window
        // across two screens goes by the one it mostly covers.
        const auto screen = displays.getDisplayForRect ({ x, y, width, height })->userArea;
        // The area the top left corner may lie in. On a 1920 by 1040 screen at 0, 0, with a window
        // 900 wide and a title bar of 26, x is held to 0 to 1820 and y to 0 to 1014, so a saved x
        // of 3000 becomes 1820. The jmax calls below keep each upper limit from falling under its
        // lower one, which jlimit requires.
        const auto reachable = screen.withTrimmedRight (juce::jmin (width, minimumTitleBarShown))
                                     .withTrimmedBottom (getTitleBarHeight());
        setBoundsConstrained ({ juce::jlimit (reachable.getX(), juce::jmax (reachable.getX(), reachable.getRight()), x),
                                juce::jlimit (reachable.getY(), juce::jmax (reachable.getY(), reachable.getBottom()), y),
                                width, height });
        return;
    }

    const auto screen = displays.getPrimaryDisplay()->userArea;
    setBoundsConstrained ({ screen.getCentreX() - width / 2, screen.getCentreY() - height / 2, width, height });
}

//==============================================================================
void PellmoraStandaloneWindow::valueChanged (juce::Value&)
{
    // A Value tells its listeners asynchronously, so several quick moves may come as one call;
    // reading trimDecibels here gets the latest.
    const auto decibels = (float) (double) trimDecibels.getValue();
    pluginHolder->audioStage.setTrimDecibels (decibels);

    if (settings != nullptr)
        InputTrim::writeDecibels (*settings, decibels);
}

void PellmoraStandaloneWindow::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateTitle();
}

void PellmoraStandaloneWindow::timerCallback()
{
    // A successful poll starts a count of 10000 / 500 = 20 ticks, about ten seconds, that the
    // title mentions the reconnection. The count is set before updateTitle(), so the words appear
    // on this same tick.
    if (reconnection.poll ((juce::int64) juce::Time::getMillisecondCounterHiRes()))
        ticksToShowReconnection = reconnectionShownTicks;
    else if (ticksToShowReconnection > 0)
        --ticksToShowReconnection;

    updateTitle();
}

void PellmoraStandaloneWindow::updateTitle()
{
    auto name = title;

    if (auto* processor = dynamic_cast<PellmoraAudioProcessor*> (getAudioProcessor()))
        if (const auto preset = presetInUse.findName (*processor); preset.isNotEmpty())
            name << separator << preset;

    // This test comes first because the branch after it uses the current device without a null
    // check, relying on a device that runs. A lost device therefore also hides a reconnection
    // message still being counted down.
    if (! isAudioDeviceRunning (getDeviceManager()))
        name << separator << (getDeviceManager().getCurrentAudioDeviceType() == "JACK" ? waitingForJackText : noDeviceText);
    else if (ticksToShowReconnection > 0)
        name << separator << "reconnected to " << getDeviceManager().getCurrentAudioDevice()->getName();

    // This runs twice a second, so the window is renamed only when the text differs.
    if (getName() != name)
        setName (name);
}
