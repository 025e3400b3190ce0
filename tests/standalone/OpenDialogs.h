#pragma once

#include "BareDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Driving the app's dialogs as a player does: keys go where the desktop sends them, to the
    component that has the keyboard focus in the window, and the message loop runs between.
    A test that opens them calls nameWindowManagerAtoms() first. */

/** The dialog in front, if one is open: the modal window on top. */
inline juce::AlertWindow* findOpenDialog()
{
    return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
}

/** What has the keyboard focus, for a failure message: a button's text, a field's name. */
inline std::string describeKeyboardFocus()
{
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused == nullptr ? "nothing" : "\"" + focused->getName().toStdString() + "\"";
}

/** Runs the message loop until the condition holds, for at most 5 s; whether it holds. */
inline bool runMessageLoopUntil (const std::function<bool()>& condition)
{
    const auto giveUpAt = juce::Time::getMillisecondCounter() + 5000;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > giveUpAt)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

/** A key pressed while the window is in front. */
inline void pressKey (juce::Component& window, const juce::KeyPress& key)
{
    window.getPeer()->handleKeyPress (key);
}

inline void typeText (juce::Component& window, const juce::String& text)
{
    for (auto character : text)
        pressKey (window, juce::KeyPress ((int) character, juce::ModifierKeys(), character));
}

/** Answers the dialog in front with a key (Return, Escape) and waits until it has gone. */
inline bool answerOpenDialog (const juce::KeyPress& key)
{
    juce::Component::SafePointer<juce::AlertWindow> dialog (findOpenDialog());

    if (dialog == nullptr)
        return false;

    pressKey (*dialog, key);
    return runMessageLoopUntil ([&dialog] { return dialog == nullptr; });
}

inline const juce::KeyPress returnKey { juce::KeyPress::returnKey };
inline const juce::KeyPress escapeKey { juce::KeyPress::escapeKey };

/** A top-level window for the dialogs to open over, as the app's window is. Close the dialogs
    over it before it goes. */
struct DialogOwner final : public juce::Component
{
    DialogOwner()
    {
        nameWindowManagerAtoms();
        setSize (400, 300);
        addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        setVisible (true);
    }
};
