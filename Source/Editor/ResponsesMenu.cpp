#include "ResponsesMenu.h"

#include "ParameterTable.h"
#include "Responses/Cabinets.h"
#include "Responses/ResponseFiles.h"

namespace
{
constexpr int openerCheckMilliseconds = 100, openerChecks = 100;

// Shared by every window of the process: one place the player last took a response from.
juce::File& lastFolderChosenFrom()
{
    static juce::File folder;
    return folder;
}
}

ResponsesMenu::ResponsesMenu (PellmoraAudioProcessor& processorToReload)
    : processor (processorToReload)
{
}

ResponsesMenu::~ResponsesMenu()
{
    // Every file the player let go is put in place, and none is left half copied: closing the
    // window waits for them, a decode of a few megabytes at most each.
    while (worker.getNumJobs() > 0)
        juce::Thread::sleep (2);
}

void ResponsesMenu::addItemsTo (juce::PopupMenu& menu)
{
    menu.addItem ("Open responses folder", [this] { openResponsesFolder(); });
    menu.addItem ("Reload responses", [this] { processor.reloadImpulseResponse(); });
}

void ResponsesMenu::addOwnResponseItemsTo (juce::PopupMenu& menu)
{
    const auto cabIndex = getChosenCabinet();
    const auto ownFile = getOwnResponseFile (cabIndex);

    if (ownFile == juce::File())
        return;

    const juce::String name (cabinets[(size_t) cabIndex].name);
    const auto others = getCabinetsSharingResponse (cabIndex);
    const auto alsoChanges = others.isEmpty() ? juce::String() : " (also changes " + others + ")";

    menu.addItem ("Use your own response for " + name + alsoChanges + juce::String::fromUTF8 ("\u2026"),
                  [this, cabIndex] { chooseOwnResponse (cabIndex); });

    if (ownFile.existsAsFile())
        menu.addItem ("Use the factory response for " + name + (others.isEmpty() ? juce::String() : " and " + others),
                      [this, cabIndex] { useFactoryResponse (cabIndex); });
}

int ResponsesMenu::getChosenCabinet() const
{
    return (int) processor.apvts.getRawParameterValue (ParameterId::cab)->load();
}

juce::File ResponsesMenu::getFolderToChooseFrom()
{
    const auto& folder = lastFolderChosenFrom();
    // Before the first choice the folder is an empty File, which is no directory; a folder deleted
    // since then is none either. Both fall back to the home folder.
    return folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void ResponsesMenu::chooseOwnResponse (int cabIndex)
{
    chooser = std::make_unique<juce::FileChooser> ("A response for " + juce::String (cabinets[(size_t) cabIndex].name),
                                                   getFolderToChooseFrom(), "*.wav;*.WAV;*.aif;*.aiff;*.AIF;*.AIFF;*.flac;*.FLAC;*.ogg;*.OGG");

    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [this, cabIndex] (const juce::FileChooser& finished)
                          {
                              if (const auto file = finished.getResult(); file != juce::File())
                                  useOwnResponseFile (file, cabIndex);
                          });
}

void ResponsesMenu::useOwnResponseFile (const juce::File& file, int cabIndex)
{
    lastFolderChosenFrom() = file.getParentDirectory();
    ++filesInHand;

    if (onWorking != nullptr)
        onWorking ("Reading " + file.getFileName() + juce::String::fromUTF8 ("\u2026"));

    // Either may be gone by the time the outcome comes back: the window closed, or the plug-in
    // was removed with it.
    worker.addJob ([file, cabIndex, menu = juce::WeakReference<ResponsesMenu> (this),
                    reloaded = juce::WeakReference<PellmoraAudioProcessor> (&processor)]
    {
        const auto outcome = useOwnResponse (file, cabIndex, juce::Time::getCurrentTime());

        juce::MessageManager::callAsync ([outcome, menu, reloaded]
        {
            if (auto* stillThere = reloaded.get(); stillThere != nullptr && outcome.used)
                stillThere->reloadImpulseResponse();

            if (auto* stillOpen = menu.get())
            {
                --stillOpen->filesInHand;
                stillOpen->report (outcome);
            }
        });
    });
}

void ResponsesMenu::useFactoryResponse (int cabIndex)
{
    // The leading :: reaches the free function; without it the name would find this one-argument
    // member.
    playAndReport (::useFactoryResponse (cabIndex, juce::Time::getCurrentTime()));
}

// A file that changed in the player's folder reaches the audio thread through the usual reload.
void ResponsesMenu::playAndReport (const OwnResponseOutcome& outcome)
{
    if (outcome.used)
        processor.reloadImpulseResponse();

    report (outcome);
}

void ResponsesMenu::report (const OwnResponseOutcome& outcome)
{
    if (onOutcome != nullptr)
        onOutcome (outcome);
}

void ResponsesMenu::openResponsesFolder()
{
    const auto folder = getUserImpulseResponseFolder();

    if (! folder.createDirectory().wasOk())
        return;

   #if JUCE_LINUX || JUCE_BSD
    // JUCE's own opener builds a shell command line from the path; xdg-open started directly
    // receives the path as one argument, whatever characters it holds.
    if (opener != nullptr)
        opener->isRunning();

    opener = std::make_unique<juce::ChildProcess>();

    if (! opener->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0))
        return showFolderPath (folder);

    // xdg-open hands the folder on and ends at once, or fails when nothing on the desktop can
    // open a folder; a file manager it starts may also keep it running.
    openerChecksLeft = openerChecks;
    startTimer (openerCheckMilliseconds);
   #else
    if (! folder.startAsProcess())
        showFolderPath (folder);
   #endif
}

void ResponsesMenu::timerCallback()
{
    if (opener == nullptr || --openerChecksLeft <= 0)
        return stopTimer();

    if (! opener->isRunning())
    {
        stopTimer();

        if (opener->getExitCode() != 0)
            showFolderPath (getUserImpulseResponseFolder());
    }
}

void ResponsesMenu::showFolderPath (const juce::File& folder)
{
    juce::SystemClipboard::copyTextToClipboard (folder.getFullPathName());

    if (onOutcome != nullptr)
        onOutcome ({ false, "No file manager here; the path is copied: " + folder.getFullPathName() });
}
