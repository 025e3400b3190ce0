/*
 * Turns a cabinet design into words or a state tree and back, mostly by walking the two key tables
 * and reaching each field through the row's pointer to member. Typed text goes through
 * parseCabinetDesignText, which hands each pair to applyDesignValue and stops at the first error.
 * A session's tree goes through cabinetDesignFromState, which refuses nothing: it mends each bad
 * value and collects a note. The two paths thus treat the same out-of-range number differently.
 */
#include "CabinetDesignText.h"

#include "Cabinets.h"
#include "Dsp/CabinetModel.h"
#include "FactoryCabinetDesigns.h"
#include "NumberText.h"

namespace
{
juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

juce::String ellipsisRange (const CabinetDesignSliderKey& slider)
{
    // The ellipsis is not ASCII, and juce::String's plain char constructor takes ASCII only, hence
    // fromUTF8.
    return formatPlainNumber (slider.range.low) + juce::String::fromUTF8 (" \u2026 ") + formatPlainNumber (slider.range.high);
}

// Gives "speaker, box, amp, mic, place, distance, room or cabinet" with the present tables.
juce::String allKeys()
{
    juce::StringArray keys;

    for (const auto& choice : cabinetDesignChoiceKeys)
        keys.add (choice.key);

    for (const auto& slider : cabinetDesignSliderKeys)
        keys.add (slider.key);

    return keys.joinIntoString (", ") + " or " + cabinetDesignCabinetKey;
}

// Asks findFactoryCabinetDesign about each index, the same test the parser makes, so no cabinet is
// offered that the parser would then refuse.
juce::StringArray cabinetsWithDesigns()
{
    juce::StringArray names;

    for (int cabIndex = 0; cabIndex < (int) cabinets.size(); ++cabIndex)
        if (findFactoryCabinetDesign (cabIndex))
            names.add (cabinets[(size_t) cabIndex].name);

    return names;
}

// The pointer is into the constant table, so it stays valid; nullptr sends applyDesignValue on to
// the sliders.
const CabinetDesignChoiceKey* findChoiceKey (const juce::String& key)
{
    for (const auto& choice : cabinetDesignChoiceKeys)
        if (key.equalsIgnoreCase (choice.key))
            return &choice;

    return nullptr;
}

const CabinetDesignSliderKey* findSliderKey (const juce::String& key)
{
    for (const auto& slider : cabinetDesignSliderKeys)
        if (key.equalsIgnoreCase (slider.key))
            return &slider;

    return nullptr;
}

/** The error for one "key=value" of a command line, or nothing when it was taken. */
juce::String applyDesignValue (CabinetDesign& design, const juce::String& key, const juce::String& value)
{
    if (const auto* choice = findChoiceKey (key))
    {
        const auto names = choice->getNames();
        // The position in the list is itself the value stored, so getNames must keep the order of
        // the part table.
        const auto index = names.indexOf (value, true);

        if (index < 0)
            return "unknown " + juce::String (choice->key) + " " + quoted (value) + "; choose one of "
                 + names.joinIntoString (", ");

        design.*(choice->field) = index;
        return {};
    }

    if (const auto* slider = findSliderKey (key))
    {
        const auto number = parseFiniteNumber (value);
        const auto range = ellipsisRange (*slider) + " (" + slider->unit + ")";

        if (! number)
            return juce::String (slider->key) + " needs a number in " + range + ", not " + quoted (value);

        // Both ends of the range are allowed. A number outside is refused, not clamped, and the
        // design keeps the value it had.
        if (*number < slider->range.low || *number > slider->range.high)
            return juce::String (slider->key) + " " + value + " is out of range: use " + range;

        design.*(slider->field) = *number;
        return {};
    }

    // An empty key ends here too: "=3" is reported as unknown key "".
    return "unknown key " + quoted (key) + "; use " + allKeys();
}
}

//==============================================================================
std::optional<CabinetDesign> findFactoryCabinetDesign (int cabIndex)
{
    // The parser passes on indexOf's result unchecked, which is -1 for an unknown name, so the
    // null test must come before the file name is read.
    const auto* cabinet = findCabinet (cabIndex);

    if (cabinet == nullptr || cabinet->impulseResponseFileName == nullptr)
        return std::nullopt;

    // One side is made a juce::String so that the text is compared; two plain char pointers would
    // be compared by address.
    for (const auto& row : factoryCabinetDesigns)
        if (juce::String (row.fileName) == cabinet->impulseResponseFileName)
            return row.design;

    return std::nullopt;
}

ParsedCabinetDesign parseCabinetDesignText (const juce::String& text)
{
    ParsedCabinetDesign result;
    juce::StringArray pairs;
    // Doubled or trailing commas do no harm: "speaker=Alnico,,distance=3," leaves two pairs once
    // the empty ones are dropped. Empty text leaves no pairs, and so the default design without an
    // error.
    pairs.addTokens (text, ",", {});
    pairs.trim();
    pairs.removeEmptyStrings();

    // Returns a copy of the result with the message set. Its design may already hold the pairs
    // taken before the bad one, so failed() has to be asked before the design is used.
    const auto fail = [&result] (const juce::String& message)
    {
        result.error = message;
        return result;
    };

    // The cabinet comes first whichever place it is typed in: the other keys change its design.
    for (const auto& pair : pairs)
    {
        // Without a "=" the whole pair counts as the key, so a bare "cabinet" is handled here, as
        // a cabinet with an empty name.
        if (! pair.upToFirstOccurrenceOf ("=", false, false).trim().equalsIgnoreCase (cabinetDesignCabinetKey))
            continue;

        const auto name = pair.fromFirstOccurrenceOf ("=", false, false).trim();
        const auto cabIndex = getCabinetNames().indexOf (name, true);

        // The whole design is replaced, so of two cabinet pairs the later wins.
        if (const auto design = findFactoryCabinetDesign (cabIndex))
            result.design = *design;
        else
            return fail ("cabinet " + quoted (name) + " has no shipped response to design from; choose one of "
                         + cabinetsWithDesigns().joinIntoString (", "));
    }

    for (const auto& pair : pairs)
    {
        if (! pair.containsChar ('='))
            return fail (quoted (pair) + " is not key=value; use " + allKeys());

        const auto key = pair.upToFirstOccurrenceOf ("=", false, false).trim();

        if (key.equalsIgnoreCase (cabinetDesignCabinetKey))
            continue;

        // Only the first "=" splits, so "speaker=a=b" looks for a part called "a=b". A key given
        // twice keeps its later value.
        if (const auto error = applyDesignValue (result.design, key, pair.fromFirstOccurrenceOf ("=", false, false).trim());
            error.isNotEmpty())
            return fail (error);
    }

    return result;
}

juce::String getCabinetDesignOptionsText()
{
    juce::String text;

    for (const auto& choice : cabinetDesignChoiceKeys)
        text << choice.key << ": " << choice.getNames().joinIntoString (", ") << "\n";

    text << cabinetDesignCabinetKey << ": " << cabinetsWithDesigns().joinIntoString (", ") << "\n";

    for (const auto& slider : cabinetDesignSliderKeys)
        text << slider.key << ": " << ellipsisRange (slider) << " (" << slider.unit << ")\n";

    return text;
}

juce::String describeCabinetDesign (const CabinetDesign& designToDescribe)
{
    // Clamped first because the choices are used as indices below; StringArray answers an index
    // outside the list with an empty string, which would leave a gap in the name.
    const auto design = clampedCabinetDesign (designToDescribe);
    juce::StringArray parts;

    for (const auto& choice : cabinetDesignChoiceKeys)
        parts.add (choice.getNames()[design.*(choice.field)]);

    // Distance is the only slider named, so designs that differ just in place or room share one
    // description.
    return parts.joinIntoString (", ") + " at " + formatPlainNumber (design.distanceCm) + " cm";
}

//==============================================================================
const juce::Identifier cabinetDesignStateType { "DESIGN" };

namespace
{
// Holds the cabinet's index, unlike the command line's "cabinet" key, which takes a name.
const juce::Identifier cabinetProperty { "cab" };

/** Collects what a restore had to mend, and says it in one line. */
struct Mending
{
    juce::StringArray notes;

    void note (const juce::String& text) { notes.add (text); }

    juce::String toString() const
    {
        if (notes.isEmpty())
            return {};

        // Only the first note is spelled out: three notes give the first and "(and 2 more)". The
        // cabinet is read before the parts and sliders, so its note leads.
        return "This session's cabinet design was mended: " + notes[0]
             + (notes.size() > 1 ? " (and " + juce::String (notes.size() - 1) + " more)" : juce::String());
    }
};
}

juce::ValueTree cabinetDesignToState (const SessionCabinetDesign& sessionDesign)
{
    juce::ValueTree state (cabinetDesignStateType);
    state.setProperty (cabinetProperty, sessionDesign.cabIndex, nullptr);

    // Parts are stored by index, not name: reordering a part table would change what saved
    // sessions mean.
    for (const auto& choice : cabinetDesignChoiceKeys)
        state.setProperty (choice.key, sessionDesign.design.*(choice.field), nullptr);

    for (const auto& slider : cabinetDesignSliderKeys)
        state.setProperty (slider.key, sessionDesign.design.*(slider.field), nullptr);

    return state;
}

RestoredCabinetDesign cabinetDesignFromState (const juce::ValueTree& designState, int fallbackCabIndex)
{
    const CabinetDesign defaults;
    RestoredCabinetDesign restored;
    auto& design = restored.sessionDesign.design;
    Mending mending;

    const auto readWhole = [&designState] (const juce::Identifier& key, int count) -> std::optional<int>
    {
        const auto number = parseFiniteNumber (designState.getProperty (key).toString());

        // With a count of 4, 0 to 3 pass, while -1, 2.5 and 4 do not. The range is tested before
        // the cast, since converting a double that int cannot hold is undefined.
        if (! number || *number != std::floor (*number) || *number < 0.0 || *number >= (double) count)
            return std::nullopt;

        return (int) *number;
    };

    if (const auto cabIndex = readWhole (cabinetProperty, (int) cabinets.size()))
    {
        restored.sessionDesign.cabIndex = *cabIndex;
    }
    else
    {
        // The fallback is limited as well, because it indexes the cabinets on the next line: -1
        // becomes 0.
        restored.sessionDesign.cabIndex = juce::jlimit (0, (int) cabinets.size() - 1, fallbackCabIndex);
        mending.note ("it named no cabinet, so it plays as " + juce::String (cabinets[(size_t) restored.sessionDesign.cabIndex].name));
    }

    for (const auto& choice : cabinetDesignChoiceKeys)
    {
        const auto names = choice.getNames();

        if (const auto index = readWhole (choice.key, names.size()))
        {
            design.*(choice.field) = *index;
        }
        else
        {
            design.*(choice.field) = defaults.*(choice.field);
            mending.note ("an unknown " + juce::String (choice.key) + " became " + names[defaults.*(choice.field)]);
        }
    }

    for (const auto& slider : cabinetDesignSliderKeys)
    {
        const auto number = parseFiniteNumber (designState.getProperty (slider.key).toString());

        if (! number)
        {
            design.*(slider.field) = defaults.*(slider.field);
            mending.note (juce::String (slider.key) + " was not a number, so it is " + formatPlainNumber (defaults.*(slider.field)));
        }
        else if (*number < slider.range.low || *number > slider.range.high)
        {
            // A number outside the range moves to the nearer end, not to the default, and the note
            // gives both the old and the new value.
            design.*(slider.field) = juce::jlimit (slider.range.low, slider.range.high, *number);
            mending.note (juce::String (slider.key) + " " + formatPlainNumber (*number) + " is outside "
                          + ellipsisRange (slider) + ", so it is " + formatPlainNumber (design.*(slider.field)));
        }
        else
        {
            design.*(slider.field) = *number;
        }
    }

    restored.mended = mending.toString();
    return restored;
}
