/*
 * Drives the built LV2 bundle through lilv as a host would, and compares what it declares and how
 * it behaves with the table in expectedParameters. Each test opens its own Lv2World on a bundle;
 * those that need a running plug-in add a UridMap and one or more Lv2Instance objects built on
 * both. Parameter changes and value requests are handed over with a run, so a test sets them up
 * first, runs a block and only then looks at the audio, the stored state or the values sent back.
 * The impulse response tests work on a copy of the bundle whose Resources folder they fill
 * themselves.
 */
#include "ExpectedParameters.h"
#include "Lv2Host.h"
#include "BundleResponseFixture.h"

#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
const std::string pluginUri = PELLMORA_LV2_URI;

std::string parameterUri (const char* id) { return pluginUri + ":" + id; }

// NAN compares unequal to every number, itself included, so an EXPECT_EQ on the result fails when
// the predicate is absent or given more than once. Text that is not a number makes std::stof
// throw, which fails the test as well.
float numberOf (const Lv2World& world, const std::string& subject, const char* predicate)
{
    const auto values = world.getObjects (subject, predicate);
    return values.size() == 1 ? std::stof (values.front()) : NAN;
}

constexpr double sampleRate = BundleResponse::sampleRate;

// Two channels, since the plug-in is run in stereo; a vector built from a size alone is filled
// with zeros.
std::vector<std::vector<float>> silence (size_t numSamples) { return { std::vector<float> (numSamples), std::vector<float> (numSamples) }; }
}

//==============================================================================
TEST (Lv2Bundle, DescribesThePluginWithItsEightParameters)
{
    const Lv2World world { getLv2BundleUnderTest(), pluginUri };

    auto* name = lilv_plugin_get_name (world.getPlugin());
    EXPECT_STREQ (lilv_node_as_string (name), "PELLMORA");
    lilv_node_free (name);

    // Both lists are sorted because the order of the statements carries no meaning. Comparing
    // whole vectors then catches a missing, an extra and a repeated parameter alike.
    auto writable = world.getObjects (pluginUri, LV2_PATCH__writable);
    std::sort (writable.begin(), writable.end());

    std::vector<std::string> expectedUris;
    for (const auto& parameter : expectedParameters)
        expectedUris.push_back (parameterUri (parameter.id));
    std::sort (expectedUris.begin(), expectedUris.end());

    EXPECT_EQ (writable, expectedUris);

    for (const auto& parameter : expectedParameters)
    {
        SCOPED_TRACE (parameter.id);
        const auto uri = parameterUri (parameter.id);
        EXPECT_EQ (world.getObjects (uri, "http://www.w3.org/2000/01/rdf-schema#label"), std::vector<std::string> { parameter.name });
        EXPECT_EQ (numberOf (world, uri, LV2_CORE__default), parameter.defaultValue);
        EXPECT_EQ (numberOf (world, uri, LV2_CORE__minimum), 0.0f);
        EXPECT_EQ (numberOf (world, uri, LV2_CORE__maximum), parameter.getMaximum());
    }
}

// A host that offers a choice by name sends the value of its scale point, which the plug-in
// reads as a plain value; so each name must sit at its item's index.
TEST (Lv2Bundle, NamesEachChoiceAtThePlainValueThatSelectsIt)
{
    const Lv2World world { getLv2BundleUnderTest(), pluginUri };

    using Points = std::vector<std::pair<float, std::string>>;
    EXPECT_EQ (world.getScalePoints (parameterUri ("amp_model")), (Points { { 0.0f, "Clean" }, { 1.0f, "Full" }, { 2.0f, "Hi-Gain" } }));
    EXPECT_EQ (world.getScalePoints (parameterUri ("cab")),
               (Points { { 0.0f, "1x12 Vintage" }, { 1.0f, "2x12 Blue" }, { 2.0f, "2x12 Match" }, { 3.0f, "4x12 Modern" },
                         { 4.0f, "4x12 Green" }, { 5.0f, "4x12 V30" }, { 6.0f, "Open Back" }, { 7.0f, "Studio IR" } }));
    EXPECT_EQ (world.getScalePoints (parameterUri ("bypass")), (Points { { 0.0f, "Off" }, { 1.0f, "On" } }));
}

TEST (Lv2Instance, TurnsAGuitarLikeSignalIntoFiniteAudibleOutputInEveryVoice)
{
    const Lv2World world { getLv2BundleUnderTest(), pluginUri };
    UridMap map;
    Lv2Instance instance { world, map, sampleRate };
    instance.activate();

    constexpr size_t blockSize = 512;
    auto input = silence (blockSize);

    // A 196 Hz sine at a peak of 0.2, the same in both channels. This one block is sent again for
    // every run, so the phase starts over at each block edge.
    for (size_t i = 0; i < blockSize; ++i)
        input[0][i] = input[1][i] = 0.2f * std::sin (2.0f * 3.14159265f * 196.0f * (float) i / (float) sampleRate);

    for (const auto voice : { 0.0f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (voice);
        // The voice is sent with this block only and has to hold for the eight plain blocks after
        // it. Each run overwrites output, so the checks below see just the last block, when the
        // change has had time to settle.
        auto output = instance.run (input, { { parameterUri ("amp_model"), voice } });

        for (int block = 0; block < 8; ++block)
            output = instance.run (input);

        for (const auto& channel : output)
        {
            EXPECT_TRUE (std::all_of (channel.begin(), channel.end(), [] (float s) { return std::isfinite (s); }));
            // Silence is finite too, so the check above would pass on a dead output. This one
            // looks for a positive peak above 0.001.
            EXPECT_GT (*std::max_element (channel.begin(), channel.end()), 1.0e-3f);
        }
    }
}

TEST (Lv2State, RoundTripsIntoAFreshInstance)
{
    const Lv2World world { getLv2BundleUnderTest(), pluginUri };
    UridMap map;

    Lv2Instance untouched { world, map, sampleRate };
    Lv2Instance edited { world, map, sampleRate };
    edited.activate();
    // Parameter changes travel with a block, so the instance must be active and run once before
    // its state can differ from the defaults. The silent input is only there to carry them.
    edited.run (silence (64), { { parameterUri ("amp_model"), 2.0f }, { parameterUri ("gain"), 7.5f },
                                { parameterUri ("cab"), 5.0f }, { parameterUri ("bypass"), 1.0f } });

    const auto defaults = saveState (world, map, untouched);
    const auto saved = saveState (world, map, edited);
    ASSERT_NE (defaults, nullptr);
    ASSERT_NE (saved, nullptr);
    // Without this check the round trip below would also succeed if no change had arrived, since
    // two default states are equal.
    EXPECT_FALSE (lilv_state_equals (defaults.get(), saved.get())) << "the parameter changes did not reach the plug-in";

    Lv2Instance restored { world, map, sampleRate };
    // The restored instance is never activated or run, so the state must be complete as soon as
    // the restore returns.
    lilv_state_restore (saved.get(), restored.get(), nullptr, nullptr, 0, restored.getFeatures());
    const auto savedAgain = saveState (world, map, restored);
    ASSERT_NE (savedAgain, nullptr);
    EXPECT_TRUE (lilv_state_equals (saved.get(), savedAgain.get()));
}

//==============================================================================
namespace
{
class Lv2BundleImpulseResponse : public ::testing::TestWithParam<BundleResponse::Case>
{
};
}

TEST_P (Lv2BundleImpulseResponse, IsTakenFromTheBundlesResourcesFolder)
{
    const auto [name, bundleHoldsFile, expectedEchoRatio] = GetParam();
    ASSERT_NO_FATAL_FAILURE (BundleResponse::expectNoEarlierCandidate (PELLMORA_DEVELOPMENT_FOLDER));

    // The response folder is rewritten for each case, so the test works on a copy and leaves the
    // bundle under test as it was for the other tests. The world below must open this copy, not
    // the original.
    const BundleResponse::BundleCopy copy { getLv2BundleUnderTest() };
    BundleResponse::prepareResponseFolder (copy.getBundle() / "Resources" / "ir sounds", bundleHoldsFile);

    const Lv2World world { copy.getBundle(), pluginUri };
    UridMap map;
    Lv2Instance instance { world, map, sampleRate };

    // The first activation reads the file and queues it for the convolution's loader thread;
    // the second prepares the convolution again, which installs the queued response at once.
    instance.activate();
    instance.deactivate();
    instance.activate();

    // A single click of 0.25 at sample 0 in a block of the largest size. The echo is read from
    // this same output, so echoDelay has to be smaller than maxBlockSize.
    auto input = silence ((size_t) Lv2Instance::maxBlockSize);
    input[0][0] = input[1][0] = 0.25f;
    const auto output = instance.run (input).front();

    const auto direct = output[0];
    // The direct sound is the divisor below, so it must be clearly above zero. Taking the ratio
    // cancels the plug-in's overall level and leaves only the strength of the echo.
    ASSERT_GT (std::abs (direct), 1.0e-3f);
    EXPECT_NEAR (output[(size_t) BundleResponse::echoDelay] / direct, expectedEchoRatio, 0.01f);
}

INSTANTIATE_TEST_SUITE_P (BundleResources, Lv2BundleImpulseResponse, BundleResponse::cases, BundleResponse::caseName);

//==============================================================================
// A host's parameter view asks for the values it shows (patch:Get, of one parameter or of all)
// and reads the answers from the plug-in's patch:Set messages. A parameter the user never
// touched must answer with its default, not stay unknown to the host (which then shows 0).
TEST (Lv2Parameters, AHostThatAsksForEveryValueHearsAllEightDefaultsIncluded)
{
    const Lv2World world { getLv2BundleUnderTest(), pluginUri };
    UridMap map;
    Lv2Instance instance { world, map, sampleRate };
    instance.activate();
    instance.run (silence (64));

    // The request is made between two runs: the next block delivers it, and the answers are read
    // after that block.
    instance.askForValue();
    instance.run (silence (64));

    std::map<std::string, float> expected;
    for (const auto& parameter : expectedParameters)
        expected[parameterUri (parameter.id)] = parameter.defaultValue;

    // Comparing whole maps fails on a missing parameter, a wrong value and an unexpected extra
    // one.
    EXPECT_EQ (instance.getSentValues(), expected);

    instance.run (silence (64));
    EXPECT_TRUE (instance.getSentValues().empty()) << "values are sent when asked for or changed, not every block";

    // A value the host changed comes back as it is now, beside the untouched defaults.
    instance.run (silence (64), { { parameterUri ("gain"), 8.5f }, { parameterUri ("cab"), 6.0f } });
    instance.askForValue();
    instance.run (silence (64));
    expected[parameterUri ("gain")] = 8.5f;
    expected[parameterUri ("cab")] = 6.0f;
    EXPECT_EQ (instance.getSentValues(), expected);
}

// GoogleTest calls this when it prints a test's parameter, so a failure names the parameter's id
// instead of dumping the bytes of the row.
void PrintTo (const ParameterRow& row, std::ostream* out) { *out << row.id; }

class Lv2ParameterRequest : public ::testing::TestWithParam<ParameterRow> {};

TEST_P (Lv2ParameterRequest, AHostThatAsksForOneValueHearsThatOne)
{
    const Lv2World world { getLv2BundleUnderTest(), pluginUri };
    UridMap map;
    Lv2Instance instance { world, map, sampleRate };
    instance.activate();
    instance.run (silence (64));

    // The default is expected under this one URI and nothing else, so answering with all eight
    // values would fail here.
    const auto uri = parameterUri (GetParam().id);
    instance.askForValue (uri);
    instance.run (silence (64));

    EXPECT_EQ (instance.getSentValues(), (std::map<std::string, float> { { uri, GetParam().defaultValue } }));
}

// The ids become part of the test names, so they must be unique and hold only letters, digits and
// underscores, as "amp_model" does.
INSTANTIATE_TEST_SUITE_P (EveryParameter, Lv2ParameterRequest, ::testing::ValuesIn (expectedParameters),
                          [] (const ::testing::TestParamInfo<ParameterRow>& row) { return std::string (row.param.id); });
