#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "AudioDeviceReconnection.h"
#include "FirstStartAudioSetup.h"
#include "PresetInUse.h"
#include "StandaloneOptionsMenu.h"

namespace
{
//==============================================================================
/** JUCE's standalone window, whose title also tells the player when no audio device is open:
    on a machine without a sound card, or while JACK is not running, the faceplate alone
    would look as if it were working. A device that goes away (the JACK server stops, an
    interface is unplugged) is reopened as soon as it is back, and the title says so for a
    while. The title also names the preset that plays, until a knob moves off it. The window
    comes back at the size and place it was left at. Its Options menu adds the factory
    presets, the player's own presets and the amp quality to JUCE's. */
class PellmoraStandaloneWindow final : public juce::StandaloneFilterWindow,
                                       private juce::ChangeListener,
                                       private juce::Timer
{
public:
    PellmoraStandaloneWindow (const juce::String& appName, juce::PropertySet* settings)
        : juce::StandaloneFilterWindow (appName,
                                        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                        settings,
                                        false),
          title (appName)
    {
        restoreFaceplateSize (settings);
        getDeviceManager().addChangeListener (this);
        updateTitle();

        // A device that goes away under the app (the JACK server stops) is closed by its own
        // driver without a word to the device manager; only looking tells.
        startTimer (timerMilliseconds);
    }

    ~PellmoraStandaloneWindow() override
    {
        getDeviceManager().removeChangeListener (this);

        // JUCE's own window keeps its place (windowX, windowY) as it closes; the size is ours.
        if (auto* settings = pluginHolder->settings.get())
            if (auto* editor = getEditor())
            {
                settings->setValue (editorWidthSetting, editor->getWidth());
                settings->setValue (editorHeightSetting, editor->getHeight());
            }
    }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        updateTitle();
    }

    // The Options button opens JUCE's menu with our own items added.
    void buttonClicked (juce::Button*) override
    {
        showStandaloneOptionsMenu (*this);
    }

    void timerCallback() override
    {
        if (reconnection.poll ((juce::int64) juce::Time::getMillisecondCounterHiRes()))
            ticksToShowReconnection = reconnectionShownTicks;
        else if (ticksToShowReconnection > 0)
            --ticksToShowReconnection;

        updateTitle();
    }

    juce::AudioProcessorEditor* getEditor() const
    {
        auto* processor = getAudioProcessor();
        return processor != nullptr ? processor->getActiveEditor() : nullptr;
    }

    // The faceplate keeps its proportions whatever size it is given, so the saved size only
    // matters to it through its own constraints. JUCE placed the window for the size it opened
    // at; it is placed again where it was, now that it has its size.
    void restoreFaceplateSize (juce::PropertySet* settings)
    {
        auto* editor = getEditor();

        if (settings == nullptr || editor == nullptr || ! settings->containsKey (editorWidthSetting))
            return;

        editor->setSize (settings->getIntValue (editorWidthSetting, editor->getWidth()),
                         settings->getIntValue (editorHeightSetting, editor->getHeight()));

        if (settings->containsKey ("windowX") && settings->containsKey ("windowY"))
            setBoundsConstrained ({ settings->getIntValue ("windowX"), settings->getIntValue ("windowY"), getWidth(), getHeight() });
    }

    void updateTitle()
    {
        auto name = title;

        if (auto* processor = dynamic_cast<PellmoraAudioProcessor*> (getAudioProcessor()))
            if (const auto preset = presetInUse.findName (*processor); preset.isNotEmpty())
                name << separator << preset;

        if (! isAudioDeviceRunning (getDeviceManager()))
            name << separator << "no audio device";
        else if (ticksToShowReconnection > 0)
            name << separator << "reconnected to " << getDeviceManager().getCurrentAudioDevice()->getName();

        if (getName() != name)
            setName (name);
    }

    static constexpr int timerMilliseconds = 500;
    static constexpr int reconnectionShownTicks = 10000 / timerMilliseconds;
    // Plain ASCII: JUCE hands the title to X11 through the C locale, which drops a dash of
    // any other kind from what the desktop shows.
    static constexpr const char* separator = " - ";

    static constexpr const char* editorWidthSetting = "faceplateWidth";
    static constexpr const char* editorHeightSetting = "faceplateHeight";

    const juce::String title;
    int ticksToShowReconnection = 0;
    AudioDeviceReconnection reconnection { getDeviceManager() };
    PresetInUse presetInUse;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PellmoraStandaloneWindow)
};

//==============================================================================
/** The application around the window, as JUCE's own standalone app runs it: settings kept in
    ~/.config/PELLMORA.settings, the plug-in's state saved when the app quits. */
class PellmoraStandaloneApp final : public juce::JUCEApplication
{
public:
    PellmoraStandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
       #if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
       #endif

        appProperties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override            { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override         { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override                  { return true; }
    void anotherInstanceStarted (const juce::String&) override  {}

    void initialise (const juce::String&) override
    {
        preferRunningJackServerOnFirstStart (*appProperties.getUserSettings());
        mainWindow = std::make_unique<PellmoraStandaloneWindow> (getApplicationName(), appProperties.getUserSettings());
        mainWindow->setVisible (true);
    }

    void shutdown() override
    {
        mainWindow = nullptr;
        appProperties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        // An open settings dialog or menu must close before the window that owns it goes.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        else
            quit();
    }

private:
    juce::ApplicationProperties appProperties;
    std::unique_ptr<PellmoraStandaloneWindow> mainWindow;
};
}

START_JUCE_APPLICATION (PellmoraStandaloneApp)
