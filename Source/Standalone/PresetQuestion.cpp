/*
 * Shows a two-button question without blocking and turns its answer into one of two callbacks,
 * which are moved into the alert's own callback and so must not refer to the caller's locals.
 */
#include "PresetQuestion.h"

void askBeforePresetChange (const juce::String& title, const juce::String& question, const juce::String& actionButton,
                            juce::Component* over, std::function<void()> onConfirmed, std::function<void()> onCancelled)
{
    const auto options = juce::MessageBoxOptions().withIconType (juce::MessageBoxIconType::QuestionIcon)
                                                  .withTitle (title)
                                                  .withMessage (question)
                                                  .withButton (actionButton)
                                                  .withButton ("Cancel")
                                                  .withAssociatedComponent (over);

    // With two buttons, the first answers 1 and the second 0.
    juce::AlertWindow::showAsync (options, [onConfirmed = std::move (onConfirmed), onCancelled = std::move (onCancelled)] (int result)
    {
        // onConfirmed is called unchecked, so it must hold a function, while onCancelled may be
        // empty.
        if (result == 1)
            onConfirmed();
        else if (onCancelled != nullptr)
            onCancelled();
    });
}
