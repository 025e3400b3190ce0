// Every design the cabinet panel can make measures like a close-miked cabinet. Tried at the
// corners of the design space: every speaker, box, power amp and microphone, the microphone on
// the dust cap and at the cone's edge, at 1 and 5 cm in no room (inside every range), and at 1
// and 30 cm in a live room and at 30 cm in none (inside the ranges that hold at any setting).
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
    bool everyRange;
};

constexpr Corner corners[] { { 1.0, 0.0, true }, { 5.0, 0.0, true }, { 1.0, 1.0, false }, { 30.0, 1.0, false }, { 30.0, 0.0, false } };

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
                {
                    const CabinetDesign design { speaker, box, amp, microphone, place, corner.distanceCm, corner.room };
                    const auto measures = measureResponse (renderCabinetDesign (design));

                    for (const auto& range : measureRanges)
                    {
                        if (! corner.everyRange && ! holdsAtAnySetting (range))
                            continue;

                        const auto value = measures.*range.value;
                        EXPECT_TRUE (value >= range.low && value <= range.high)
                            << describe (design) << ": " << range.name << " " << value << ", not in " << range.low << " to " << range.high;
                    }
                }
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
