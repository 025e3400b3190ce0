/*
 * Opens the built .clap as a host would and checks what it tells that host: its descriptor, audio
 * ports, parameters and their texts, latency and tail. Each test opens its own ClapModule, and
 * most put a ClapTestHost on top of it, so values set in one test do not serve as the starting
 * point of another. The module is declared before the host, because C++ destroys locals in reverse
 * order and the library must outlive the plug-in instance. Expected values come from literals,
 * from the expectedParameters table, or from a VST3 instance or processor created beside the CLAP.
 */
#include "ClapSettings.h"
#include "ExpectedParameters.h"
#include "OpenedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// Copies the descriptor's C array of feature names into strings, so that a test can compare the
// whole list, order included, in one step.
std::vector<std::string> readFeatures (const ClapAbi::PluginDescriptor& descriptor)
{
    std::vector<std::string> features;

    // The first check covers a descriptor without a list, which gives an empty result; the second
    // stops at the null pointer that ends the list. They must stay in this order, as the second
    // dereferences the pointer.
    for (auto* feature = descriptor.features; feature != nullptr && *feature != nullptr; ++feature)
        features.emplace_back (*feature);

    return features;
}

//==============================================================================
TEST (ClapDescriptor, NamesThePlugInItsMakerVersionAndFeatures)
{
    const ClapModule module;
    // Only the major number is held, so a change of the minor or revision number does not fail
    // this test.
    EXPECT_EQ (module.getEntry().clapVersion.major, 1u);

    const auto& factory = module.getFactory();
    ASSERT_EQ (factory.getPluginCount (&factory), 1u);
    // With one plug-in, index 0 is the only valid one, so 1 is the first index past the end and
    // must give null.
    EXPECT_EQ (factory.getPluginDescriptor (&factory, 1), nullptr);

    const auto* descriptor = factory.getPluginDescriptor (&factory, 0);
    // ASSERT rather than EXPECT, because the lines below read through the pointer.
    ASSERT_NE (descriptor, nullptr);
    EXPECT_STREQ (descriptor->id, "com.marrowfieldaudio.pellmora");
    EXPECT_STREQ (descriptor->name, "PELLMORA");
    EXPECT_STREQ (descriptor->vendor, "Marrowfield Audio");
    EXPECT_STREQ (descriptor->version, "0.1.0");
    EXPECT_EQ (readFeatures (*descriptor), (std::vector<std::string> { "audio-effect", "distortion", "mono", "stereo" }));
}

TEST (ClapDescriptor, PointsHostsAtThePlugInsHomePage)
{
    const ClapModule module;
    const auto& factory = module.getFactory();
    const auto* descriptor = factory.getPluginDescriptor (&factory, 0);
    ASSERT_NE (descriptor, nullptr);

    for (const auto* url : { descriptor->url, descriptor->manualUrl, descriptor->supportUrl })
        EXPECT_STREQ (url, "https://marrowfieldaudio.com/plugins/pellmora");
}

TEST (ClapDescriptor, FactoryCreatesNothingForAnotherIdOrWithoutAHost)
{
    const ClapModule module;
    const auto& factory = module.getFactory();
    // The smallest usable host: it offers no extensions and ignores every request. The values
    // follow the order of the fields in Host, and the lambdas capture nothing, so they convert to
    // plain C function pointers.
    const ClapAbi::Host otherHost { ClapAbi::implementedVersion, nullptr, "other", "", "", "1",
                                    [] (const ClapAbi::Host*, const char*) -> const void* { return nullptr; },
                                    [] (const ClapAbi::Host*) {}, [] (const ClapAbi::Host*) {}, [] (const ClapAbi::Host*) {} };

    // Each of the two calls gets exactly one argument wrong, here the id and below the host, so a
    // refusal can be traced to that argument.
    EXPECT_EQ (factory.createPlugin (&factory, &otherHost, "com.marrowfieldaudio.other"), nullptr);
    EXPECT_EQ (factory.createPlugin (&factory, nullptr, "com.marrowfieldaudio.pellmora"), nullptr);
}

//==============================================================================
TEST (ClapAudioPorts, OffersStereoToStereoFirstAndMonoToMonoOnRequest)
{
    const ClapModule module;
    ClapTestHost host (module);
    const auto& ports = host.getExtension<ClapAbi::PluginAudioPorts> (ClapAbi::audioPortsExtensionId);
    const auto& configs = host.getExtension<ClapAbi::PluginAudioPortsConfig> (ClapAbi::audioPortsConfigExtensionId);
    const auto& plugin = host.getPlugin();

    // Asks the plug-in afresh on every call, since selecting a configuration changes the answers.
    // A failed ASSERT in here leaves only the lambda, and the test carries on after it.
    const auto expectMainPorts = [&] (std::uint32_t channels, const char* type)
    {
        for (const auto isInput : { true, false })
        {
            ASSERT_EQ (ports.count (&plugin, isInput), 1u);
            ClapAbi::AudioPortInfo info {};
            ASSERT_TRUE (ports.get (&plugin, 0, isInput, &info));
            EXPECT_EQ (info.channelCount, channels);
            EXPECT_STREQ (info.portType, type);
            // Masked with the flag, so other flags may be set as well.
            EXPECT_EQ (info.flags & ClapAbi::audioPortIsMain, ClapAbi::audioPortIsMain);
            // Input and output each name port 0 of the other side as their in-place partner, which
            // lets a host pass one buffer for both.
            EXPECT_EQ (info.inPlacePair, 0u);
        }
    };

    // Checked before any selection: a new instance starts in stereo, even though mono comes first
    // in the list of configurations.
    expectMainPorts (2, "stereo");

    ASSERT_EQ (configs.count (&plugin), 2u);
    ClapAbi::AudioPortsConfig mono {}, stereo {};
    // get() takes a position in the list, but select() takes an id. That is why the selections
    // below pass mono.id and stereo.id instead of 0 and 1.
    ASSERT_TRUE (configs.get (&plugin, 0, &mono));
    ASSERT_TRUE (configs.get (&plugin, 1, &stereo));
    EXPECT_EQ (mono.mainInputChannelCount, 1u);
    EXPECT_EQ (mono.mainOutputChannelCount, 1u);
    EXPECT_EQ (stereo.mainInputChannelCount, 2u);
    EXPECT_EQ (stereo.mainOutputChannelCount, 2u);
    EXPECT_FALSE (configs.select (&plugin, 7));

    ASSERT_TRUE (configs.select (&plugin, mono.id));
    expectMainPorts (1, "mono");

    // A running plug-in keeps its ports.
    ASSERT_TRUE (host.activate (48000.0, 256));
    // The same call succeeds once the plug-in is deactivated, which shows that being active is
    // what caused the refusal.
    EXPECT_FALSE (configs.select (&plugin, stereo.id));
    host.deactivate();
    ASSERT_TRUE (configs.select (&plugin, stereo.id));
    expectMainPorts (2, "stereo");
}

//==============================================================================
TEST (ClapParameters, AreTheEightInOrderWithPlainRangesAndTheBypassFlagged)
{
    const ClapModule module;
    const ClapTestHost host (module);
    const auto infos = host.getParameterInfos();
    // Must stop the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ (infos.size(), std::size (expectedParameters));

    for (size_t i = 0; i < infos.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        const auto& info = infos[i];
        SCOPED_TRACE (expected.id);

        EXPECT_STREQ (info.name, expected.name);
        // Ranges are in plain units starting at 0, not normalised to 0..1: a knob that goes to 10
        // reports 10 as its maximum.
        EXPECT_EQ (info.minValue, 0.0);
        EXPECT_EQ (info.maxValue, expected.getMaximum());
        EXPECT_NEAR (info.defaultValue, expected.defaultValue, 1.0e-6);
        // Nothing has been set on this instance yet, so the current value must equal the default.
        EXPECT_NEAR (host.getValue (info.id), expected.defaultValue, 1.0e-6);
        // Comparing two bools checks both directions: a missing flag fails, and so does a flag on
        // a parameter that should not have it.
        EXPECT_EQ ((info.flags & ClapAbi::paramIsStepped) != 0, expected.numSteps > 0);
        EXPECT_EQ ((info.flags & ClapAbi::paramIsBypass) != 0, std::strcmp (expected.id, "bypass") == 0);
        EXPECT_NE (info.flags & ClapAbi::paramIsAutomatable, 0u);
    }
}

// Compares the ids position by position, so the two formats must also list their parameters in the
// same order.
TEST (ClapParameters, HaveTheIdsTheVst3BuildGivesThem)
{
    const ClapModule module;
    const ClapTestHost host (module);
    const OpenedPlugin vst3;
    auto& controller = vst3.instance.getController();

    const auto infos = host.getParameterInfos();

    for (size_t i = 0; i < infos.size(); ++i)
    {
        Steinberg::Vst::ParameterInfo vst3Info {};
        ASSERT_EQ (controller.getParameterInfo ((Steinberg::int32) i, vst3Info), Steinberg::kResultOk);
        EXPECT_EQ (infos[i].id, vst3Info.id) << infos[i].name;
    }
}

// One value and the exact text it is shown as; the test uses the pair in both directions.
struct TextRow
{
    const char* name;
    double plainValue;
    const char* text;
};

void PrintTo (const TextRow& row, std::ostream* out) { *out << row.name << " " << row.plainValue; }

class ClapParameterText : public ::testing::TestWithParam<TextRow> {};

TEST_P (ClapParameterText, ShowsTheValueAndReadsItBack)
{
    const ClapModule module;
    const ClapTestHost host (module);
    const auto& params = host.getExtension<ClapAbi::PluginParams> (ClapAbi::paramsExtensionId);
    const auto& row = GetParam();
    const auto id = host.getParameterId (row.name);

    char text[64] {};
    ASSERT_TRUE (params.valueToText (&host.getPlugin(), id, row.plainValue, text, sizeof (text)));
    EXPECT_STREQ (text, row.text);

    // Lies below every parameter's range, so a call that reports success without writing a value
    // cannot pass.
    double value = -1.0;
    ASSERT_TRUE (params.textToValue (&host.getPlugin(), id, row.text, &value));
    EXPECT_NEAR (value, row.plainValue, 1.0e-6);
}

INSTANTIATE_TEST_SUITE_P (EveryKind, ClapParameterText, ::testing::Values (
    TextRow { "Amp Model", 0.0, "Clean" }, TextRow { "Amp Model", 1.0, "Full" }, TextRow { "Amp Model", 2.0, "Hi-Gain" },
    TextRow { "Cab", 0.0, "1x12 Vintage" }, TextRow { "Cab", 5.0, "4x12 V30" }, TextRow { "Cab", 7.0, "Studio IR" },
    TextRow { "Bypass", 0.0, "Off" }, TextRow { "Bypass", 1.0, "On" },
    TextRow { "Gain", 0.0, "0.00" }, TextRow { "Bass", 2.5, "2.50" }, TextRow { "Volume", 10.0, "10.00" }));

TEST (ClapParameterText, RefusesTextsThatAreNoValue)
{
    const ClapModule module;
    const ClapTestHost host (module);
    const auto& params = host.getExtension<ClapAbi::PluginParams> (ClapAbi::paramsExtensionId);
    const auto& plugin = host.getPlugin();
    double value = 0.0;

    // Begins with a valid choice name, so this catches matching by prefix.
    EXPECT_FALSE (params.textToValue (&plugin, host.getParameterId ("Amp Model"), "Hi-Gainz", &value));
    EXPECT_FALSE (params.textToValue (&plugin, host.getParameterId ("Cab"), "", &value));
    EXPECT_FALSE (params.textToValue (&plugin, host.getParameterId ("Gain"), "loud", &value));
    // The text is a valid number, so only the unknown id can be the reason for the refusal.
    EXPECT_FALSE (params.textToValue (&plugin, ClapAbi::invalidId, "1.0", &value));

    char text[16] {};
    EXPECT_FALSE (params.valueToText (&plugin, ClapAbi::invalidId, 1.0, text, sizeof (text)));
}

// What a host's text field may hand over: a plain number (spaces around it allowed) or the name
// a choice shows. Everything else is refused rather than read as whatever number leads it.
struct TypedText
{
    const char* parameter;
    const char* text;
    bool accepted;
    double plainValue;   // when accepted
};

// Writes tabs and newlines as \t and \n and puts the text in quotes, so that rows differing only
// in white space can be told apart in the test output.
void PrintTo (const TypedText& row, std::ostream* out)
{
    *out << row.parameter << " \"";

    for (const auto* c = row.text; *c != 0; ++c)
        *out << (*c == '\t' ? "\\t" : *c == '\n' ? "\\n" : std::string (1, *c));

    *out << "\" " << (row.accepted ? "accepted" : "refused");
}

class ClapTypedText : public ::testing::TestWithParam<TypedText> {};

TEST_P (ClapTypedText, IsANumberOrAChoiceNameOrRefused)
{
    const ClapModule module;
    const ClapTestHost host (module);
    const auto& params = host.getExtension<ClapAbi::PluginParams> (ClapAbi::paramsExtensionId);
    const auto& row = GetParam();

    // No row expects this value, so an accepted text that leaves it unwritten fails the comparison
    // below. For refused texts only the return value is checked.
    double value = -123.0;
    EXPECT_EQ (params.textToValue (&host.getPlugin(), host.getParameterId (row.parameter), row.text, &value), row.accepted);

    if (row.accepted)
    {
        EXPECT_NEAR (value, row.plainValue, 1.0e-6);
    }
}

// Being out of range is not a reason to refuse: "-3" gives 0 and "12" gives 10. "1e99999" is
// refused, as it is too large for a double. A choice takes names only, so "2" is refused for the
// amp model although 2 is the value of "Hi-Gain".
INSTANTIATE_TEST_SUITE_P (Texts, ClapTypedText, ::testing::Values (
    TypedText { "Gain", "5", true, 5.0 },
    TypedText { "Gain", "  7.25 ", true, 7.25 },
    TypedText { "Gain", "\t3.5\n", true, 3.5 },
    TypedText { "Gain", "+2.5", true, 2.5 },
    TypedText { "Gain", ".5", true, 0.5 },
    TypedText { "Gain", "4.", true, 4.0 },
    TypedText { "Gain", "1e1", true, 10.0 },
    TypedText { "Gain", "-0", true, 0.0 },
    TypedText { "Gain", "-3", true, 0.0 },     // a number, brought into the knob's range
    TypedText { "Volume", "12", true, 10.0 },
    TypedText { "Gain", "", false, 0.0 },
    TypedText { "Gain", "   ", false, 0.0 },
    TypedText { "Gain", "-", false, 0.0 },
    TypedText { "Gain", "+", false, 0.0 },
    TypedText { "Gain", ".", false, 0.0 },
    TypedText { "Gain", "e", false, 0.0 },
    TypedText { "Gain", "1e", false, 0.0 },
    TypedText { "Gain", "1e+", false, 0.0 },
    TypedText { "Gain", "abc", false, 0.0 },
    TypedText { "Gain", "5x", false, 0.0 },
    TypedText { "Gain", "5 5", false, 0.0 },
    TypedText { "Gain", "1.2.3", false, 0.0 },
    TypedText { "Gain", "--1", false, 0.0 },
    TypedText { "Gain", "+-1", false, 0.0 },
    TypedText { "Gain", "++1", false, 0.0 },
    TypedText { "Gain", "0x10", false, 0.0 },
    TypedText { "Gain", "nan", false, 0.0 },
    TypedText { "Gain", "inf", false, 0.0 },
    TypedText { "Gain", "1e99999", false, 0.0 },
    TypedText { "Gain", "5,5", false, 0.0 },
    TypedText { "Amp Model", "Hi-Gain", true, 2.0 },
    TypedText { "Amp Model", " Full ", true, 1.0 },
    TypedText { "Amp Model", "2", false, 0.0 },
    TypedText { "Amp Model", "-", false, 0.0 },
    TypedText { "Cab", "4x12 V30", true, 5.0 },
    TypedText { "Cab", "e", false, 0.0 },
    TypedText { "Bypass", "On", true, 1.0 },
    TypedText { "Bypass", "Off", true, 0.0 },
    TypedText { "Bypass", "", false, 0.0 }));

// Whatever the plug-in shows a host, it reads back to the same value, for every parameter over
// its whole range: every step of a choice or switch, every hundredth of a knob.
TEST (ClapParameterText, EveryShownValueReadsBackToItself)
{
    const ClapModule module;
    const ClapTestHost host (module);
    const auto& params = host.getExtension<ClapAbi::PluginParams> (ClapAbi::paramsExtensionId);
    // Counts the round trips, so that an empty parameter list or a range cut short cannot pass
    // unnoticed.
    int checked = 0;

    for (const auto& info : host.getParameterInfos())
    {
        const auto stepped = (info.flags & ClapAbi::paramIsStepped) != 0;
        const auto step = stepped ? 1.0 : 0.01;
        // Rounds because 0.01 has no exact binary form and the quotient may fall just short of a
        // whole number. The + 1 counts both ends: a knob from 0 to 10 gives 1000 + 1 = 1001
        // values, a choice from 0 to 2 gives 3.
        const auto numValues = (int) std::lround ((info.maxValue - info.minValue) / step) + 1;

        for (int i = 0; i < numValues; ++i)
        {
            // Computed from the index rather than by adding up steps, so rounding errors do not
            // build up over the range.
            const auto plainValue = info.minValue + i * step;
            char text[64] {};
            ASSERT_TRUE (params.valueToText (&host.getPlugin(), info.id, plainValue, text, sizeof (text)));

            double readBack = -1.0;
            ASSERT_TRUE (params.textToValue (&host.getPlugin(), info.id, text, &readBack)) << info.name << " \"" << text << "\"";
            // The tolerance is a hundredth of the smallest step, so reading back a neighbouring
            // value fails.
            ASSERT_NEAR (readBack, plainValue, 1.0e-4) << info.name << " \"" << text << "\"";
            ++checked;
        }
    }

    // Three amp models, eight cabinets, the two states of the bypass and five knobs of 1001 values
    // each: 13 + 5005 = 5018.
    EXPECT_EQ (checked, 3 + 8 + 2 + 5 * 1001);
}

TEST (ClapParameters, FlushSetsValuesWhileInactiveAndKeepsThemInRange)
{
    const ClapModule module;
    ClapTestHost host (module);
    // The host has not been activated, so these values arrive without any audio block. Two of them
    // are ordinary, 42 lies above the knob's maximum of 10, and the NaN needs care of its own:
    // every ordered comparison with it is false, so a simple range check can let it through.
    host.flush ({ { host.getParameterId ("Gain"), 8.25 }, { host.getParameterId ("Cab"), 6.0 },
                  { host.getParameterId ("Volume"), 42.0 }, { host.getParameterId ("Bass"), std::nan ("") } });

    EXPECT_NEAR (host.getValue (host.getParameterId ("Gain")), 8.25, 1.0e-6);
    EXPECT_EQ (host.getValue (host.getParameterId ("Cab")), 6.0);
    EXPECT_EQ (host.getValue (host.getParameterId ("Volume")), 10.0);
    EXPECT_EQ (host.getValue (host.getParameterId ("Bass")), 5.0);
    EXPECT_EQ (host.flushRequests.load(), 0) << "the host's own values must not come back as the user's";
    EXPECT_FALSE (host.wrongThreadCall);
}

//==============================================================================
TEST (ClapLatency, IsTheProcessorsAndTheTailIsTheCabinetsRing)
{
    const ClapModule module;
    ClapTestHost host (module);
    // Activated first, with the same rate and block size as the reference below, so both latencies
    // are worked out for the same conditions.
    ASSERT_TRUE (host.activate (48000.0, 512));

    PellmoraAudioProcessor reference;
    reference.setRateAndBufferSizeDetails (48000.0, 512);
    reference.prepareToPlay (48000.0, 512);

    const auto& plugin = host.getPlugin();
    EXPECT_EQ (host.getExtension<ClapAbi::PluginLatency> (ClapAbi::latencyExtensionId).get (&plugin),
               (std::uint32_t) reference.getLatencySamples());
    // The cabinet's ring (its values are held in ClapTailTests); JUCE's formats keep reporting none.
    EXPECT_GT (host.getExtension<ClapAbi::PluginTail> (ClapAbi::tailExtensionId).get (&plugin), 0u);
    EXPECT_EQ (reference.getTailLengthSeconds(), 0.0);
}
}
