#pragma once

#include "PluginProcessor.h"
#include "Responses/OwnResponses.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The faceplate menu's items for the player's own cabinet responses:
    "Open responses folder" creates the per-user folder when needed and shows it in the
    desktop's file manager, or, on a desktop without one, shows the folder's path in the window
    and copies it to the clipboard; "Reload responses" reads the playing cabinet's file again, so an
    edited, added or removed file takes effect in a running project.
    For the chosen cabinet, "Use your own response for …" picks a WAV, AIFF, FLAC or Ogg Vorbis
    file and plays it (what a file dropped on the faceplate does too), and "Use the factory
    response for …" moves the player's file aside so the shipped one plays again.

    A file of the player's is read, decoded and put in place on a thread of this object's, one
    file at a time, so the window never waits for a large file; its outcome comes back on the
    message thread. Destroying this object waits for every file handed to it; a response put in
    place after that still reaches the processor, when the processor is there.

    The items call back into this object: it must outlive any menu it has filled. */
class ResponsesMenu final : private juce::Timer
{
public:
    explicit ResponsesMenu (PellmoraAudioProcessor& processorToReload);
    ~ResponsesMenu() override;

    void addItemsTo (juce::PopupMenu& menu);

    /** The chosen cabinet's items: using a file of the player's, and, while one plays, going back
        to the shipped response. A cabinet without a response file has neither. */
    void addOwnResponseItemsTo (juce::PopupMenu& menu);

    void openResponsesFolder();

    /** Opens a file chooser in the folder a response was last taken from; the chosen file goes
        to useOwnResponseFile for the cabinet chosen now. */
    void chooseOwnResponse (int cabIndex);

    /** Starts copying the file in as the cabinet's response; onWorking is told at once, and
        onOutcome, later, whether it plays or why not. */
    void useOwnResponseFile (const juce::File& file, int cabIndex);

    /** Whether a file is still being put in place, or its outcome has not been told yet. */
    bool isPuttingFileInPlace() const noexcept    { return filesInHand > 0; }

    void useFactoryResponse (int cabIndex);

    /** The cabinet the "cab" parameter names now. */
    int getChosenCabinet() const;

    /** Told what became of every use of a file, with the words for the player. */
    std::function<void (const OwnResponseOutcome&)> onOutcome;

    /** Told, with the words for the player, that a file is being read. */
    std::function<void (const juce::String&)> onWorking;

    /** Where the file chooser opens: the folder the last response came from, in any window of
        this process, or the home folder. */
    static juce::File getFolderToChooseFrom();

private:
    PellmoraAudioProcessor& processor;

    // The last file-manager launch, kept until the next one so the finished process is reaped.
    std::unique_ptr<juce::ChildProcess> opener;

    // Kept while it is open: the asynchronous chooser lives as long as this object holds it.
    std::unique_ptr<juce::FileChooser> chooser;

    void playAndReport (const OwnResponseOutcome& outcome);
    void report (const OwnResponseOutcome& outcome);
    void showFolderPath (const juce::File& folder);

    // Waits for the file-manager launch to tell whether anything could open the folder.
    void timerCallback() override;
    int openerChecksLeft = 0;

    // Message thread only: files handed to the worker whose outcome has not come back.
    int filesInHand = 0;

    // Destroyed first, so the file in hand is finished before anything else here goes.
    juce::ThreadPool worker { 1 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (ResponsesMenu)
    JUCE_DECLARE_NON_COPYABLE (ResponsesMenu)
};
