/*
 * Checks what a host sees of a plug-in instance before it processes audio: its controller class,
 * parameter list, saved state and accepted bus layouts. The fixture opens the built bundle anew
 * for each test, so values changed by one test do not reach the next. Parameters are read through
 * the controller and compared with a table in list order, while state goes through the component,
 * which also tests that the two halves agree. The bus test runs once per row of its own table.
 */
#include "ClassIds.h"
#include "OpenedPlugin.h"
#include "VstStrings.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace
{
using Steinberg::Vst::ParameterInfo;
using Steinberg::Vst::ParamID;

// One row of the table below; a row's index is also the parameter's index in the controller's
// list.
struct ExpectedParameter
{
    const char* title;
    double defaultValue;   // normalised, as the host sees it
    Steinberg::int32 stepCount;
};

// Knob ranges are 0 to 10, so a knob's default over ten is its normalised default. Choices have
// one step fewer than items; the cabinet default is item 1 of 8.
constexpr ExpectedParameter expectedParameters[] {
    { "Amp Model", 0.0,       2 },
    { "Bass",      0.5,       0 },
    { "Mid",       0.5,       0 },
    { "Treble",    0.5,       0 },
    { "Gain",      0.4,       0 },
    { "Cab",       1.0 / 7.0, 7 },
    { "Volume",    0.7,       0 },
    { "Bypass",    0.0,       1 },
};

// Also the index of the parameter that follows the plug-in's own: with eight rows it is 8.
constexpr Steinberg::int32 numOwnParameters = (Steinberg::int32) std::size (expectedParameters);
constexpr double valueTolerance = 1.0e-6;   // the plug-in keeps its values as float

// Uses EXPECT because ASSERT needs a function returning void. After a failure the caller goes on
// with whatever info holds.
ParameterInfo getParameterInfo (Steinberg::Vst::IEditController& controller, Steinberg::int32 index)
{
    ParameterInfo info {};
    EXPECT_EQ (controller.getParameterInfo (index, info), Steinberg::kResultOk) << "parameter " << index;
    return info;
}

// Returns the first match in list order. Two parameters are titled "Bypass", so that title finds
// the plug-in's own and not the host bypass behind it.
ParamID findParameter (Steinberg::Vst::IEditController& controller, const std::string& title)
{
    for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
        if (const auto info = getParameterInfo (controller, i); toUtf8 (info.title) == title)
            return info.id;

    ADD_FAILURE() << "no parameter named " << title;
    return Steinberg::Vst::kNoParamId;
}

class Instance : public ::testing::Test
{
protected:
    // Must stay declared before controller, whose initialiser reads from it.
    OpenedPlugin plugin;
    Steinberg::Vst::IEditController& controller = plugin.instance.getController();
};
}

//==============================================================================
TEST_F (Instance, ComponentNamesTheFactorysControllerClass)
{
    Steinberg::TUID controllerClassId {};
    ASSERT_EQ (plugin.instance.getComponent().getControllerClassId (controllerClassId), Steinberg::kResultOk);

    // Compared as hex text so that a mismatch prints two readable IDs.
    EXPECT_EQ (toHex (toClassId (controllerClassId)), toHex (vst2CompatibleClassId ("VSE", "Plmr", "PELLMORA")));
}

TEST_F (Instance, ListsItsEightParametersInOrderWithTheirDefaults)
{
    for (Steinberg::int32 i = 0; i < numOwnParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.title);

        const auto info = getParameterInfo (controller, i);

        EXPECT_EQ (toUtf8 (info.title), expected.title);
        EXPECT_NEAR (info.defaultNormalizedValue, expected.defaultValue, valueTolerance);
        EXPECT_EQ (info.stepCount, expected.stepCount);
        // Compares the whole flag set, so an additional flag such as kIsBypass fails too.
        EXPECT_EQ (info.flags, ParameterInfo::kCanAutomate);
        // The current value of an untouched instance must equal the default it declares.
        EXPECT_NEAR (controller.getParamNormalized (info.id), expected.defaultValue, valueTolerance);
    }
}

// The plug-in offers no bypass parameter of its own to the host, so JUCE's wrapper adds one after
// ours; the plug-in's own "Bypass" stays an ordinary parameter.
TEST_F (Instance, WrapperAddsItsOwnHostBypassAfterThem)
{
    // Fatal, because the lines below read index 8, which exists only if the list has nine entries.
    ASSERT_EQ (controller.getParameterCount(), numOwnParameters + 1);

    const auto hostBypass = getParameterInfo (controller, numOwnParameters);

    EXPECT_EQ (toUtf8 (hostBypass.title), "Bypass");
    EXPECT_EQ (hostBypass.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass);
    EXPECT_EQ (hostBypass.stepCount, 1);
    EXPECT_EQ (hostBypass.defaultNormalizedValue, 0.0);
    // The two share a title, so the ID is what tells them apart.
    EXPECT_NE (hostBypass.id, getParameterInfo (controller, numOwnParameters - 1).id);

    RecordProperty ("hostBypassParamId", std::to_string (hostBypass.id));
}

TEST_F (Instance, SavedStateRestoresIntoAFreshInstanceByteForByte)
{
    const auto defaultState = plugin.instance.saveState();

    struct Change { const char* title; double value; };
    // Each value differs from its default and lies on a step where the parameter has steps: 0.5 is
    // step 1 of 2 for the amp model, 3/7 is step 3 of 7 for the cabinet.
    constexpr Change changes[] { { "Amp Model", 0.5 }, { "Gain", 0.9 }, { "Cab", 3.0 / 7.0 } };

    for (const auto& change : changes)
        controller.setParamNormalized (findParameter (controller, change.title), change.value);

    const auto savedState = plugin.instance.saveState();
    // Without this the comparison below could pass on two default states. It also shows that
    // changes made through the controller reach the state the component saves.
    ASSERT_NE (savedState, defaultState);

    // A second instance from the same factory and host, alive beside the first, so its values can
    // come only from the restored bytes or its own defaults.
    PluginInstance fresh { plugin.module.getFactory(), *plugin.host };
    fresh.restoreState (savedState);

    EXPECT_EQ (fresh.saveState(), savedState);

    // Equal bytes speak for the component; this asks the new controller as well.
    for (const auto& change : changes)
        EXPECT_NEAR (fresh.getController().getParamNormalized (findParameter (fresh.getController(), change.title)),
                     change.value, valueTolerance) << change.title;
}

//==============================================================================
namespace
{
struct Arrangement
{
    const char* name;
    Steinberg::Vst::SpeakerArrangement input, output;
    bool accepted;
};

// Lets GoogleTest print a row by name in its messages instead of as raw bytes.
std::ostream& operator<< (std::ostream& out, const Arrangement& a) { return out << a.name; }

// Joins the opened plug-in of Instance with GetParam, which supplies the row.
class BusArrangement : public Instance,
                       public ::testing::WithParamInterface<Arrangement>
{
};
}

TEST_P (BusArrangement, IsAcceptedOnlyWhenOutputMatchesAMonoOrStereoInput)
{
    // A copy of the row, since setBusArrangements takes pointers to non-const arrangements.
    auto [name, input, output, accepted] = GetParam();
    auto& processor = plugin.instance.getAudioProcessor();

    // Any result but kResultTrue counts as a refusal.
    EXPECT_EQ (processor.setBusArrangements (&input, 1, &output, 1) == Steinberg::kResultTrue, accepted);

    // Accepting is not enough: the processor must also report the layout it was given. After a
    // refusal its layout is left unchecked.
    if (accepted)
    {
        Steinberg::Vst::SpeakerArrangement actualInput = 0, actualOutput = 0;
        ASSERT_EQ (processor.getBusArrangement (Steinberg::Vst::kInput, 0, actualInput), Steinberg::kResultTrue);
        ASSERT_EQ (processor.getBusArrangement (Steinberg::Vst::kOutput, 0, actualOutput), Steinberg::kResultTrue);

        EXPECT_EQ (actualInput, input);
        EXPECT_EQ (actualOutput, output);
    }
}

// The row names become the last part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Instance, BusArrangement,
                          ::testing::Values (Arrangement { "MonoToMono",     Steinberg::Vst::SpeakerArr::kMono,   Steinberg::Vst::SpeakerArr::kMono,   true },
                                             Arrangement { "StereoToStereo", Steinberg::Vst::SpeakerArr::kStereo, Steinberg::Vst::SpeakerArr::kStereo, true },
                                             Arrangement { "MonoToStereo",   Steinberg::Vst::SpeakerArr::kMono,   Steinberg::Vst::SpeakerArr::kStereo, false },
                                             Arrangement { "StereoToMono",   Steinberg::Vst::SpeakerArr::kStereo, Steinberg::Vst::SpeakerArr::kMono,   false }),
                          [] (const auto& row) { return std::string (row.param.name); });
