#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The window's controls as a host or a screen reader finds them: through the component tree,
    by the IDs of the buttons and by the kind and order of the other children. */
struct EditorChildren
{
    juce::Component& editor;

    juce::TextButton& button (const juce::String& componentId)
    {
        auto* found = dynamic_cast<juce::TextButton*> (editor.findChildWithID (componentId));
        jassert (found != nullptr);
        return *found;
    }

    std::vector<juce::TextButton*> ampButtons()
    {
        return { &button ("hit-clean"), &button ("hit-full"), &button ("hit-higain") };
    }

    juce::TextButton& bypassButton()    { return button ("bypass"); }

    // In the order Bass, Mid, Treble, Gain, Volume.
    std::vector<juce::Slider*> knobs()  { return childrenOfKind<juce::Slider>(); }
    std::vector<juce::Label*> labels()  { return childrenOfKind<juce::Label>(); }

    juce::ComboBox& cabBox()
    {
        const auto boxes = childrenOfKind<juce::ComboBox>();
        jassert (boxes.size() == 1);
        return *boxes.front();
    }

    template <typename Kind>
    std::vector<Kind*> childrenOfKind()
    {
        std::vector<Kind*> found;

        for (auto* child : editor.getChildren())
            if (auto* ofKind = dynamic_cast<Kind*> (child))
                found.push_back (ofKind);

        return found;
    }
};
