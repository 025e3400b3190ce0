#include "ResponsesMenu.h"

#include "Responses/ResponseFiles.h"

ResponsesMenu::ResponsesMenu (PellmoraAudioProcessor& processorToReload)
    : processor (processorToReload)
{
}

void ResponsesMenu::addItemsTo (juce::PopupMenu& menu)
{
    menu.addItem ("Open responses folder", [this] { openResponsesFolder(); });
    menu.addItem ("Reload responses", [this] { processor.reloadImpulseResponse(); });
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
    opener->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0);
   #else
    folder.startAsProcess();
   #endif
}
