#include "FirstStartAudioSetup.h"
#include "PellmoraStandaloneWindow.h"

namespace
{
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
            mainWindow->getPluginHolder().savePluginState();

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
