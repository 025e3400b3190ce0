#include "ResponseMeasures.h"
#include "ShippedResponses.h"

#include "Dsp/CabinetModel.h"
#include "Dsp/CabinetParts.h"
#include "Responses/FactoryCabinetDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

// A design from a damaged session or a command line plays as the nearest design the panel can
// make: every choice that names no part is the default design's, every slider inside its range.
TEST (CabinetDesignClamping, BringsEveryNumberIntoItsRange)
{
    const CabinetDesign defaults;
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    const auto wild = clampedCabinetDesign ({ -1, 99, (int) cabinetAmps.size(), 4000, 7.0, -3.0, nan });
    EXPECT_EQ (wild.speaker, defaults.speaker);
    EXPECT_EQ (wild.box, defaults.box);
    EXPECT_EQ (wild.amp, defaults.amp);
    EXPECT_EQ (wild.microphone, defaults.microphone);
    EXPECT_EQ (wild.place, cabinetPlaceRange.high);
    EXPECT_EQ (wild.distanceCm, cabinetDistanceRangeCm.low);
    EXPECT_EQ (wild.room, defaults.room);

    const CabinetDesign inRange { 3, 0, 3, 1, 0.25, 12.0, 0.5 };
    EXPECT_EQ (clampedCabinetDesign (inRange), inRange);

    const auto response = renderCabinetDesign (wild);
    EXPECT_TRUE (std::all_of (response.getReadPointer (0), response.getReadPointer (0) + response.getNumSamples(),
                              [] (float x) { return std::isfinite (x); }));
}

// The six are six cabinets, not one heard six ways: their 1/3-octave curves differ by at least
// 3 dB RMS at the median of the fifteen pairs, and no pair by less than 1.5 dB.
TEST (ShippedResponses, SoundLikeSixCabinets)
{
    std::vector<std::vector<double>> curves;

    for (const auto* file : shippedResponseFiles)
        curves.push_back (thirdOctaveCurveDb (readShippedResponse (file).samples));

    std::vector<double> distances;

    for (size_t a = 0; a < curves.size(); ++a)
    {
        for (size_t b = a + 1; b < curves.size(); ++b)
        {
            distances.push_back (curveDistanceDb (curves[a], curves[b]));
            EXPECT_GE (distances.back(), 1.5) << shippedResponseFiles[a] << " / " << shippedResponseFiles[b];
        }
    }

    std::nth_element (distances.begin(), distances.begin() + (std::ptrdiff_t) distances.size() / 2, distances.end());
    EXPECT_GE (distances[distances.size() / 2], 3.0);
}

// An open back lets its back wave cancel the lows: each open-back file has less below 150 Hz
// (the 1/3 octaves at 100 and 125 Hz) than every closed box, by at least 2 dB.
TEST (ShippedResponses, OpenBacksHaveLessLowEndThanClosedBoxes)
{
    auto lowEndDb = [] (const FactoryCabinetDesign& factory)
    {
        const auto curve = thirdOctaveCurveDb (readShippedResponse (factory.fileName).samples);
        return 0.5 * (curve[0] + curve[1]);
    };

    for (const auto& open : factoryCabinetDesigns)
    {
        if (! cabinetBoxes[(size_t) open.design.box].openBack)
            continue;

        for (const auto& closed : factoryCabinetDesigns)
        {
            if (cabinetBoxes[(size_t) closed.design.box].openBack)
                continue;

            EXPECT_LE (lowEndDb (open) + 2.0, lowEndDb (closed)) << open.fileName << " / " << closed.fileName;
        }
    }
}
