#include "SavePresetDialog.h"

#include "Presets/UserPresets.h"
#include "PresetQuestion.h"

const char* const savePresetDialogTitle = "Save as preset";

namespace
{
using ProcessorFinder = std::function<PellmoraAudioProcessor*()>;

void save (juce::Component::SafePointer<juce::Component> over, const ProcessorFinder& findProcessor, const juce::String& name)
{
    if (auto* processor = findProcessor())
        if (const auto saved = saveUserPreset (*processor, name); saved.failed())
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Preset not saved",
                                                    saved.getErrorMessage(), {}, over.getComponent());
}

void saveAskingBeforeReplacing (juce::Component::SafePointer<juce::Component> over, const ProcessorFinder& findProcessor,
                                const juce::String& typedName)
{
    auto* processor = findProcessor();

    if (processor == nullptr)
        return;

    const auto presets = findUserPresets (processor->apvts);
    const auto* existing = findUserPresetNamed (presets, typedName);

    if (existing == nullptr)
    {
        save (over, findProcessor, typedName);
        return;
    }

    askBeforePresetChange ("Replace preset",
                           "You have a preset named \"" + existing->name + "\". Replace it with the sound you play now?",
                           "Replace", over.getComponent(),
                           [over, findProcessor, typedName] { save (over, findProcessor, typedName); },
                           [over, findProcessor, typedName]
                           {
                               if (over != nullptr)
                                   showSavePresetDialog (*over, findProcessor, typedName);
                           });
}
}

void showSavePresetDialog (juce::Component& over, ProcessorFinder findProcessor, const juce::String& typedName)
{
    auto* dialog = new juce::AlertWindow (savePresetDialogTitle, "Your preset's name:", juce::MessageBoxIconType::NoIcon, &over);
    dialog->addTextEditor ("name", typedName);
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // A desktop with a window manager gives the new window the focus only after it has shown
    // it, and the window then gives it to its first component in focus order: AlertWindow puts
    // its buttons first, so the field goes first too, and comes before them by its place.
    auto* field = dialog->getTextEditor ("name");
    field->setExplicitFocusOrder (1);

    juce::Component::SafePointer<juce::Component> safeOver (&over);

    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([safeOver, findProcessor, dialog] (int result)
    {
        if (result == 1 && safeOver != nullptr)
            saveAskingBeforeReplacing (safeOver, findProcessor, dialog->getTextEditorContents ("name"));
    }), true);

    // Where the window has the focus at once (a desktop without a window manager).
    field->grabKeyboardFocus();
}
