// Every design the cabinet panel can make measures like a close-miked cabinet. Tried at the
// corners of the design space: every speaker, box, power amp and microphone, the microphone on
// the dust cap and at the cone's edge, at 1 and 5 cm in no room (inside every range), and at 1
// and 30 cm in a live room and at 30 cm in none (inside the ranges that hold at any setting);
// and between the corners, at settings drawn at random (the same ones on every run).
#include "ResponseMeasures.h"

#include "Dsp/CabinetModel.h"
#include "Dsp/CabinetParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

namespace
{
struct Corner
{
    double distanceCm, room;
};

constexpr Corner corners[] { { 1.0, 0.0 }, { 5.0, 0.0 }, { 1.0, 1.0 }, { 30.0, 1.0 }, { 30.0, 0.0 } };

// What stays inside wherever the microphone stands and whatever the room.
bool holdsAtAnySetting (const MeasureRange& range)
{
    return range.value == &ResponseMeasures::roughness300To5kDb || range.value == &ResponseMeasures::roughness1To6kDb
        || range.value == &ResponseMeasures::peaksAndNotchesPerOctave || range.value == &ResponseMeasures::slope5To10kDbPerOctave
        || range.value == &ResponseMeasures::lowResonanceHz;
}

std::string describe (const CabinetDesign& design)
{
    std::ostringstream text;
    text << cabinetSpeakers[(size_t) design.speaker].name << " in " << cabinetBoxes[(size_t) design.box].name
         << ", " << cabinetAmps[(size_t) design.amp].name << ", " << cabinetMicrophones[(size_t) design.microphone].name
         << " at place " << design.place << ", " << design.distanceCm << " cm, room " << design.room;
    return text.str();
}

struct SpeakerInBox
{
    int speaker, box;
};

void PrintTo (const SpeakerInBox& pair, std::ostream* out)
{
    *out << cabinetSpeakers[(size_t) pair.speaker].name << " in " << cabinetBoxes[(size_t) pair.box].name;
}

std::vector<SpeakerInBox> everySpeakerInEveryBox()
{
    std::vector<SpeakerInBox> pairs;

    for (int speaker = 0; speaker < (int) cabinetSpeakers.size(); ++speaker)
        for (int box = 0; box < (int) cabinetBoxes.size(); ++box)
            pairs.push_back ({ speaker, box });

    return pairs;
}

// Within 1 to 5 cm in no room, every range; elsewhere the ones that hold at any setting.
void expectMeasuresOfAMikedCabinet (const CabinetDesign& design)
{
    const auto everyRange = design.room == 0.0 && design.distanceCm <= 5.0;
    const auto measures = measureResponse (renderCabinetDesign (design));

    for (const auto& range : measureRanges)
    {
        if (! everyRange && ! holdsAtAnySetting (range))
            continue;

        const auto value = measures.*range.value;
        EXPECT_TRUE (value >= range.low && value <= range.high)
            << describe (design) << ": " << range.name << " " << value << ", not in " << range.low << " to " << range.high;
    }
}

class CabinetDesignCorners : public ::testing::TestWithParam<SpeakerInBox> {};
}

TEST_P (CabinetDesignCorners, MeasureLikeMikedCabinets)
{
    const auto [speaker, box] = GetParam();

    for (int amp = 0; amp < (int) cabinetAmps.size(); ++amp)
    {
        for (int microphone = 0; microphone < (int) cabinetMicrophones.size(); ++microphone)
        {
            for (const auto place : { 0.0, 1.0 })
            {
                for (const auto& corner : corners)
                    expectMeasuresOfAMikedCabinet ({ speaker, box, amp, microphone, place, corner.distanceCm, corner.room });
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EverySpeakerInEveryBox, CabinetDesignCorners, ::testing::ValuesIn (everySpeakerInEveryBox()),
                          [] (const auto& instance)
                          {
                              auto name = std::string (cabinetSpeakers[(size_t) instance.param.speaker].name) + "_in_"
                                        + cabinetBoxes[(size_t) instance.param.box].name;
                              std::replace_if (name.begin(), name.end(), [] (char c) { return ! std::isalnum ((unsigned char) c); }, '_');
                              return name;
                          });

// Settings between the corners where the break-up modes, arriving late, left too few peaks and
// notches, or the late paths' combs made too many, until the model counted them.
TEST (CabinetDesignsBetweenTheCorners, WhereThePeaksAndNotchesOnceWentAstray)
{
    const CabinetDesign found[] {
        { 3, 1, 1, 1, 0.510276, 18.1734, 0.0 },      { 3, 1, 1, 0, 0.605508, 18.2225, 0.147634 },
        { 2, 1, 3, 1, 0.36453, 21.6409, 0.456342 },  { 3, 0, 3, 1, 0.947587, 2.26952, 0.320539 },
        { 3, 1, 3, 1, 0.742405, 18.6225, 0.166635 }, { 3, 1, 3, 3, 0.793412, 17.9056, 0.938793 },
        { 3, 0, 3, 2, 0.397574, 1.32485, 0.568554 }, { 1, 0, 1, 2, 0.649382, 23.8604, 0.0 },
    };

    for (const auto& design : found)
        expectMeasuresOfAMikedCabinet (design);
}

// Settings between the corners: a third of them dry, the distance drawn towards the near end,
// where a player most often puts a close microphone.
TEST (CabinetDesignsBetweenTheCorners, MeasureLikeMikedCabinets)
{
    juce::Random random (20270104);

    for (int drawn = 0; drawn < 320; ++drawn)
    {
        CabinetDesign design;
        design.speaker = random.nextInt ((int) cabinetSpeakers.size());
        design.box = random.nextInt ((int) cabinetBoxes.size());
        design.amp = random.nextInt ((int) cabinetAmps.size());
        design.microphone = random.nextInt ((int) cabinetMicrophones.size());
        design.place = random.nextDouble();
        const auto nearness = random.nextDouble();
        design.distanceCm = 1.0 + 29.0 * nearness * nearness;
        design.room = random.nextInt (3) == 0 ? 0.0 : random.nextDouble();
        expectMeasuresOfAMikedCabinet (design);
    }
}
