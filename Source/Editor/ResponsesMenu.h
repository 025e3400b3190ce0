#pragma once

#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The faceplate menu's items for the player's own cabinet responses:
    "Open responses folder" creates the per-user folder when needed and shows it in the
    desktop's file manager; "Reload responses" reads the playing cabinet's file again, so an
    edited, added or removed file takes effect in a running project.

    The items call back into this object: it must outlive any menu it has filled. */
class ResponsesMenu final
{
public:
    explicit ResponsesMenu (PellmoraAudioProcessor& processorToReload);

    void addItemsTo (juce::PopupMenu& menu);

    void openResponsesFolder();

private:
    PellmoraAudioProcessor& processor;

    // The last file-manager launch, kept until the next one so the finished process is reaped.
    std::unique_ptr<juce::ChildProcess> opener;

    JUCE_DECLARE_NON_COPYABLE (ResponsesMenu)
};
