#pragma once

/** A speaker cabinet a player puts together: which speaker, in which box, driven by which power
    amp, heard through which microphone, from where, in what room. It is a handful of numbers, so
    a session can carry it and every machine renders the same response from it
    (renderCabinetDesign). Each choice is an index into its table in CabinetParts.h. */
struct CabinetDesign
{
    int speaker = 0;
    int box = 2;
    int amp = 1;
    int microphone = 0;

    /** Where the microphone points: 0 at the dust cap, 1 at the cone's edge. */
    double place = 0.4;

    /** From the grille, in centimetres (1 to 30). */
    double distanceCm = 3.0;

    /** The room the cabinet stands in: 0 none (a dead room), 1 a live room. */
    double room = 0.2;

    bool operator== (const CabinetDesign& other) const noexcept
    {
        return speaker == other.speaker && box == other.box && amp == other.amp && microphone == other.microphone
            && place == other.place && distanceCm == other.distanceCm && room == other.room;
    }

    bool operator!= (const CabinetDesign& other) const noexcept { return ! operator== (other); }
};

/** The range of each slider of a design. */
struct CabinetDesignRange
{
    double low, high;
};

inline constexpr CabinetDesignRange cabinetPlaceRange { 0.0, 1.0 };
inline constexpr CabinetDesignRange cabinetDistanceRangeCm { 1.0, 30.0 };
inline constexpr CabinetDesignRange cabinetRoomRange { 0.0, 1.0 };
