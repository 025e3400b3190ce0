#pragma once

#include "Dsp/CabinetDesign.h"
#include "Dsp/CabinetParts.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <optional>

/** A cabinet design in words: the keys a player types on pellmora-render's command line
    ("speaker=Alnico,distance=3"), what the designer panel labels its controls, and the numbers
    a session keeps. One table of keys for all three, so none can disagree with another. */

/** A design's choice of part: its key, the words the panel shows, and the field it sets. */
struct CabinetDesignChoiceKey
{
    const char* key;
    const char* label;
    int CabinetDesign::* field;

    /** The part names, in the order of their table (an index is a part). */
    juce::StringArray (*getNames)();
};

template <const auto& parts>
juce::StringArray getPartNames()
{
    juce::StringArray names;

    for (const auto& part : parts)
        names.add (part.name);

    return names;
}

/** A design's slider: its key, the words the panel shows, its range and unit, and the field. */
struct CabinetDesignSliderKey
{
    const char* key;
    const char* label;
    CabinetDesignRange range;
    const char* unit;
    double CabinetDesign::* field;
};

inline constexpr std::array<CabinetDesignChoiceKey, 4> cabinetDesignChoiceKeys {{
    { "speaker", "Speaker",    &CabinetDesign::speaker,    getPartNames<cabinetSpeakers> },
    { "box",     "Box",        &CabinetDesign::box,        getPartNames<cabinetBoxes> },
    { "amp",     "Power amp",  &CabinetDesign::amp,        getPartNames<cabinetAmps> },
    { "mic",     "Microphone", &CabinetDesign::microphone, getPartNames<cabinetMicrophones> },
}};

inline constexpr std::array<CabinetDesignSliderKey, 3> cabinetDesignSliderKeys {{
    { "place",    "Place",    cabinetPlaceRange,      "dust cap to cone edge", &CabinetDesign::place },
    { "distance", "Distance", cabinetDistanceRangeCm, "cm",                    &CabinetDesign::distanceCm },
    { "room",     "Room",     cabinetRoomRange,       "none to a live room",   &CabinetDesign::room },
}};

/** The key that names a factory cabinet as a design: its shipped file's design. */
inline constexpr const char* cabinetDesignCabinetKey = "cabinet";

//==============================================================================
/** Either a design, or one line that names the key that was wrong and what it takes. */
struct ParsedCabinetDesign
{
    CabinetDesign design;
    juce::String error;

    bool failed() const noexcept { return error.isNotEmpty(); }
};

/** Reads "key=value,key=value", keys and names in any case: a part by its name, a slider as a
    number inside its range, and "cabinet=NAME" for the design a factory cabinet's file was made
    from, which the other keys then change. Keys left out keep the default design's values. */
ParsedCabinetDesign parseCabinetDesignText (const juce::String& text);

/** One line per choice key, "key: name1, name2, …", then one per slider, "key: low … high (unit)". */
juce::String getCabinetDesignOptionsText();

/** The design that the factory cabinet's shipped file was rendered from; none for a cabinet
    without a file (and an index that names no cabinet). */
std::optional<CabinetDesign> findFactoryCabinetDesign (int cabIndex);

/** A short name for a design, as a file written from it is called: "Alnico, Closed 2x12, EL34,
    Dynamic at 3 cm". */
juce::String describeCabinetDesign (const CabinetDesign& design);

//==============================================================================
/** The design kept in a session: the cabinet it plays as, and its numbers. */
struct SessionCabinetDesign
{
    int cabIndex = 0;
    CabinetDesign design;
};

/** The state tree's child that holds the design; written only while a design is in use. */
extern const juce::Identifier cabinetDesignStateType;

juce::ValueTree cabinetDesignToState (const SessionCabinetDesign& sessionDesign);

/** What a session's design child restores as. Anything out of range is brought inside it, a
    part that is not in its table (or not a whole number) and a value that is not a number take
    the default design's, and a cabinet that is not one plays the design as fallbackCabIndex;
    the words say what was mended, for the window's notice (empty when nothing was). */
struct RestoredCabinetDesign
{
    SessionCabinetDesign sessionDesign;
    juce::String mended;
};

RestoredCabinetDesign cabinetDesignFromState (const juce::ValueTree& designState, int fallbackCabIndex);
