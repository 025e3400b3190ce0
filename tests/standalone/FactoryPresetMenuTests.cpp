/*
 * Checks the factory preset menu against the preset table and against what a host would hear from
 * the processor. A test builds the menu from a processor, flattens it to item pointers and, in the
 * second test, runs an item's action. The listener turns the resulting callbacks into strings in
 * arrival order, so gestures can be checked by position in that list.
 */
#include "Standalone/FactoryPresetMenu.h"
#include "ParameterValues.h"
#include "PluginProcessor.h"

#include "Presets/FactoryPresets.h"

#include <gtest/gtest.h>

namespace
{
/** What a host hears from the processor: one gesture around each parameter's change. */
struct HostListener final : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.add ("change " + juce::String (index)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.add ("begin " + juce::String (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.add ("end " + juce::String (index)); }

    juce::StringArray events;
};

// The pointers lead into the menu's own items, so the menu must outlive the result. The iterator
// does not descend into submenus.
std::vector<const juce::PopupMenu::Item*> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<const juce::PopupMenu::Item*> items;

    for (juce::PopupMenu::MenuItemIterator iterator (menu); iterator.next();)
        items.push_back (&iterator.getItem());

    return items;
}

// Builds a fresh menu on each call, so the ticks reflect the processor's present values.
juce::StringArray tickedItems (juce::AudioProcessor& processor)
{
    juce::StringArray ticked;
    const auto menu = makeFactoryPresetMenu (processor);

    for (const auto* item : itemsOf (menu))
        if (item->isTicked)
            ticked.add (item->text);

    return ticked;
}
}

TEST (FactoryPresetMenu, ListsTheTableInOrderAndTicksNothingAtTheDefaults)
{
    PellmoraAudioProcessor processor;
    const auto menu = makeFactoryPresetMenu (processor);
    const auto items = itemsOf (menu);

    // Fatal on a mismatch, because the loop below indexes items by table row.
    ASSERT_EQ (items.size(), numFactoryPresets);

    for (size_t index = 0; index < numFactoryPresets; ++index)
    {
        EXPECT_EQ (items[index]->text, juce::String (factoryPresets[index].name));
        EXPECT_TRUE (items[index]->isEnabled);
        EXPECT_FALSE (items[index]->isTicked);
    }
}

// Each item chosen in turn, from a bypassed processor: all eight parameters take the row's
// values through one host gesture each, and the menu then ticks that item alone.
TEST (FactoryPresetMenu, ChoosingAnItemSetsTheEightParametersAsAHostDoesAndTicksIt)
{
    PellmoraAudioProcessor processor;
    HostListener host;
    processor.addListener (&host);

    for (size_t index = 0; index < numFactoryPresets; ++index)
    {
        const auto& preset = factoryPresets[index];
        SCOPED_TRACE (preset.name);
        setPlainValue (processor, "bypass", 1.0f);
        // Drops whatever setting the bypass reported, leaving only the action's own events.
        host.events.clear();

        const auto menu = makeFactoryPresetMenu (processor);
        itemsOf (menu)[index]->action();

        for (const auto& [id, value] : getParameterValues (preset))
            EXPECT_FLOAT_EQ (plainValue (processor, id), value) << id;

        for (int parameter = 0; parameter < 8; ++parameter)
        {
            // A missing entry gives -1: events "begin 3", "change 3", "end 3" yield 0 and 2, while
            // a lost end yields -1 and fails the second check.
            const auto begin = host.events.indexOf ("begin " + juce::String (parameter));
            const auto end = host.events.indexOf ("end " + juce::String (parameter));
            EXPECT_GE (begin, 0) << parameter;
            EXPECT_GT (end, begin) << parameter;
        }

        EXPECT_EQ (tickedItems (processor), juce::StringArray (preset.name));
    }

    // The last row's other values still stand, so one differing parameter must be enough to untick
    // it.
    setPlainValue (processor, "gain", 0.0f);
    EXPECT_TRUE (tickedItems (processor).isEmpty());
    // The listener is destroyed before the processor, which would otherwise keep a dangling
    // pointer.
    processor.removeListener (&host);
}
