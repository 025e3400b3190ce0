/*
 * Measures the ClapAbi declarations as this compiler lays them out and holds them against fixed
 * expected numbers, without loading any plug-in. A table pairs every measured size or offset with
 * a literal, and one parameterised test compares a single row at a time, so a mismatch fails under
 * the name of the struct or member concerned. Two plain tests then check the identifier strings by
 * content and the numeric constants by value. A wrong layout or constant would still compile,
 * which is why these values need a test.
 */
#include "Clap/ClapInterface.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

// Our declarations of the CLAP interface must lay every struct out exactly as the published C
// headers do, or a host reads our answers at the wrong places. The expected numbers are those
// of the published interface on x86_64 (LP64: 8-byte pointers and doubles, natural alignment).
namespace
{
// One comparison of the table: a label and two numbers of the same unsigned type, so the test can
// compare them directly.
struct LayoutRow
{
    // Points at a string literal built by the macros below. It lives as long as the program, so
    // copies of a row can share it.
    const char* what;
    // Comes from sizeof or offsetof, so it follows the declarations and the platform's alignment
    // rules.
    std::size_t actual;
    // Written by hand as a literal. Deriving it from a ClapAbi type would compare the declarations
    // with themselves.
    std::size_t expected;
};

// GoogleTest finds this function through the namespace of LayoutRow, so the two must stay
// together. Without it, a failing row would be printed as raw bytes instead of its label.
void PrintTo (const LayoutRow& row, std::ostream* out) { *out << row.what; }

// The # operator turns the argument into text and the neighbouring literals join: PELLMORA_SIZE
// (Version, 12) becomes { "sizeof Version", sizeof (ClapAbi::Version), 12 }.
#define PELLMORA_SIZE(type, expected)           LayoutRow { "sizeof " #type, sizeof (ClapAbi::type), expected }
// PELLMORA_OFFSET (Version, minor, 4) gets the label "Version.minor". The struct's first member
// needs no row, because it sits at offset 0 in any standard-layout type.
#define PELLMORA_OFFSET(type, member, expected) LayoutRow { #type "." #member, offsetof (ClapAbi::type, member), expected }

// Sizes and offsets catch different mistakes. Two function pointers swapped inside a struct leave
// its size unchanged but move both offsets, while a member added at the end moves no offset but
// usually changes the size. Offsets also fix the length of inline text: in ParamInfo, name runs
// from 16 to 272, which is 256 bytes, and module from 272 to 1296, which is 1024 bytes.
const LayoutRow layoutRows[] {
    // Padding is part of the layout. Version takes 12 bytes, yet the pointer after it in
    // PluginEntry starts at 16, since pointers are aligned to 8. In the same way, EventParamValue
    // has key at 40 and the double value only at 48.
    PELLMORA_SIZE (Version, 12),
    PELLMORA_OFFSET (Version, minor, 4), PELLMORA_OFFSET (Version, revision, 8),

    PELLMORA_SIZE (PluginEntry, 40),
    PELLMORA_OFFSET (PluginEntry, init, 16), PELLMORA_OFFSET (PluginEntry, deinit, 24), PELLMORA_OFFSET (PluginEntry, getFactory, 32),

    PELLMORA_SIZE (PluginFactory, 24),
    PELLMORA_OFFSET (PluginFactory, getPluginDescriptor, 8), PELLMORA_OFFSET (PluginFactory, createPlugin, 16),

    PELLMORA_SIZE (PluginDescriptor, 88),
    PELLMORA_OFFSET (PluginDescriptor, id, 16), PELLMORA_OFFSET (PluginDescriptor, name, 24),
    PELLMORA_OFFSET (PluginDescriptor, vendor, 32), PELLMORA_OFFSET (PluginDescriptor, url, 40),
    PELLMORA_OFFSET (PluginDescriptor, manualUrl, 48), PELLMORA_OFFSET (PluginDescriptor, supportUrl, 56),
    PELLMORA_OFFSET (PluginDescriptor, version, 64), PELLMORA_OFFSET (PluginDescriptor, description, 72),
    PELLMORA_OFFSET (PluginDescriptor, features, 80),

    PELLMORA_SIZE (Host, 88),
    PELLMORA_OFFSET (Host, hostData, 16), PELLMORA_OFFSET (Host, name, 24), PELLMORA_OFFSET (Host, vendor, 32),
    PELLMORA_OFFSET (Host, url, 40), PELLMORA_OFFSET (Host, version, 48), PELLMORA_OFFSET (Host, getExtension, 56),
    PELLMORA_OFFSET (Host, requestRestart, 64), PELLMORA_OFFSET (Host, requestProcess, 72),
    PELLMORA_OFFSET (Host, requestCallback, 80),

    PELLMORA_SIZE (Plugin, 96),
    PELLMORA_OFFSET (Plugin, pluginData, 8), PELLMORA_OFFSET (Plugin, init, 16), PELLMORA_OFFSET (Plugin, destroy, 24),
    PELLMORA_OFFSET (Plugin, activate, 32), PELLMORA_OFFSET (Plugin, deactivate, 40),
    PELLMORA_OFFSET (Plugin, startProcessing, 48), PELLMORA_OFFSET (Plugin, stopProcessing, 56),
    PELLMORA_OFFSET (Plugin, reset, 64), PELLMORA_OFFSET (Plugin, process, 72),
    PELLMORA_OFFSET (Plugin, getExtension, 80), PELLMORA_OFFSET (Plugin, onMainThread, 88),

    PELLMORA_SIZE (EventHeader, 16),
    PELLMORA_OFFSET (EventHeader, time, 4), PELLMORA_OFFSET (EventHeader, spaceId, 8),
    PELLMORA_OFFSET (EventHeader, type, 10), PELLMORA_OFFSET (EventHeader, flags, 12),

    PELLMORA_SIZE (EventParamValue, 56),
    PELLMORA_OFFSET (EventParamValue, paramId, 16), PELLMORA_OFFSET (EventParamValue, cookie, 24),
    PELLMORA_OFFSET (EventParamValue, noteId, 32), PELLMORA_OFFSET (EventParamValue, portIndex, 36),
    PELLMORA_OFFSET (EventParamValue, channel, 38), PELLMORA_OFFSET (EventParamValue, key, 40),
    PELLMORA_OFFSET (EventParamValue, value, 48),

    PELLMORA_SIZE (EventParamGesture, 20),
    PELLMORA_OFFSET (EventParamGesture, paramId, 16),

    PELLMORA_SIZE (InputEvents, 24),
    PELLMORA_OFFSET (InputEvents, size, 8), PELLMORA_OFFSET (InputEvents, get, 16),
    PELLMORA_SIZE (OutputEvents, 16),
    PELLMORA_OFFSET (OutputEvents, tryPush, 8),

    PELLMORA_SIZE (AudioBuffer, 32),
    PELLMORA_OFFSET (AudioBuffer, data64, 8), PELLMORA_OFFSET (AudioBuffer, channelCount, 16),
    PELLMORA_OFFSET (AudioBuffer, latency, 20), PELLMORA_OFFSET (AudioBuffer, constantMask, 24),

    PELLMORA_SIZE (Process, 64),
    PELLMORA_OFFSET (Process, framesCount, 8), PELLMORA_OFFSET (Process, transport, 16),
    PELLMORA_OFFSET (Process, audioInputs, 24), PELLMORA_OFFSET (Process, audioOutputs, 32),
    PELLMORA_OFFSET (Process, audioInputsCount, 40), PELLMORA_OFFSET (Process, audioOutputsCount, 44),
    PELLMORA_OFFSET (Process, inEvents, 48), PELLMORA_OFFSET (Process, outEvents, 56),

    PELLMORA_SIZE (AudioPortInfo, 288),
    PELLMORA_OFFSET (AudioPortInfo, name, 4), PELLMORA_OFFSET (AudioPortInfo, flags, 260),
    PELLMORA_OFFSET (AudioPortInfo, channelCount, 264), PELLMORA_OFFSET (AudioPortInfo, portType, 272),
    PELLMORA_OFFSET (AudioPortInfo, inPlacePair, 280),
    PELLMORA_SIZE (PluginAudioPorts, 16),
    PELLMORA_OFFSET (PluginAudioPorts, get, 8),

    PELLMORA_SIZE (AudioPortsConfig, 304),
    PELLMORA_OFFSET (AudioPortsConfig, name, 4), PELLMORA_OFFSET (AudioPortsConfig, inputPortCount, 260),
    PELLMORA_OFFSET (AudioPortsConfig, outputPortCount, 264), PELLMORA_OFFSET (AudioPortsConfig, hasMainInput, 268),
    PELLMORA_OFFSET (AudioPortsConfig, mainInputChannelCount, 272), PELLMORA_OFFSET (AudioPortsConfig, mainInputPortType, 280),
    PELLMORA_OFFSET (AudioPortsConfig, hasMainOutput, 288), PELLMORA_OFFSET (AudioPortsConfig, mainOutputChannelCount, 292),
    PELLMORA_OFFSET (AudioPortsConfig, mainOutputPortType, 296),
    PELLMORA_SIZE (PluginAudioPortsConfig, 24),
    PELLMORA_OFFSET (PluginAudioPortsConfig, get, 8), PELLMORA_OFFSET (PluginAudioPortsConfig, select, 16),

    PELLMORA_SIZE (ParamInfo, 1320),
    PELLMORA_OFFSET (ParamInfo, flags, 4), PELLMORA_OFFSET (ParamInfo, cookie, 8), PELLMORA_OFFSET (ParamInfo, name, 16),
    PELLMORA_OFFSET (ParamInfo, module, 272), PELLMORA_OFFSET (ParamInfo, minValue, 1296),
    PELLMORA_OFFSET (ParamInfo, maxValue, 1304), PELLMORA_OFFSET (ParamInfo, defaultValue, 1312),
    PELLMORA_SIZE (PluginParams, 48),
    PELLMORA_OFFSET (PluginParams, getInfo, 8), PELLMORA_OFFSET (PluginParams, getValue, 16),
    PELLMORA_OFFSET (PluginParams, valueToText, 24), PELLMORA_OFFSET (PluginParams, textToValue, 32),
    PELLMORA_OFFSET (PluginParams, flush, 40),
    PELLMORA_SIZE (HostParams, 24),
    PELLMORA_OFFSET (HostParams, clear, 8), PELLMORA_OFFSET (HostParams, requestFlush, 16),

    PELLMORA_SIZE (InputStream, 16), PELLMORA_OFFSET (InputStream, read, 8),
    PELLMORA_SIZE (OutputStream, 16), PELLMORA_OFFSET (OutputStream, write, 8),
    PELLMORA_SIZE (PluginState, 16), PELLMORA_OFFSET (PluginState, load, 8),
    PELLMORA_SIZE (HostState, 8),

    PELLMORA_SIZE (PluginLatency, 8), PELLMORA_SIZE (HostLatency, 8), PELLMORA_SIZE (PluginTail, 8), PELLMORA_SIZE (HostTail, 8),
    PELLMORA_SIZE (PluginRender, 16), PELLMORA_OFFSET (PluginRender, set, 8),

    PELLMORA_SIZE (Window, 16), PELLMORA_OFFSET (Window, x11, 8),
    PELLMORA_SIZE (GuiResizeHints, 12),
    PELLMORA_OFFSET (GuiResizeHints, canResizeVertically, 1), PELLMORA_OFFSET (GuiResizeHints, preserveAspectRatio, 2),
    PELLMORA_OFFSET (GuiResizeHints, aspectRatioWidth, 4), PELLMORA_OFFSET (GuiResizeHints, aspectRatioHeight, 8),
    PELLMORA_SIZE (PluginGui, 120),
    PELLMORA_OFFSET (PluginGui, getPreferredApi, 8), PELLMORA_OFFSET (PluginGui, create, 16),
    PELLMORA_OFFSET (PluginGui, destroy, 24), PELLMORA_OFFSET (PluginGui, setScale, 32),
    PELLMORA_OFFSET (PluginGui, getSize, 40), PELLMORA_OFFSET (PluginGui, canResize, 48),
    PELLMORA_OFFSET (PluginGui, getResizeHints, 56), PELLMORA_OFFSET (PluginGui, adjustSize, 64),
    PELLMORA_OFFSET (PluginGui, setSize, 72), PELLMORA_OFFSET (PluginGui, setParent, 80),
    PELLMORA_OFFSET (PluginGui, setTransient, 88), PELLMORA_OFFSET (PluginGui, suggestTitle, 96),
    PELLMORA_OFFSET (PluginGui, show, 104), PELLMORA_OFFSET (PluginGui, hide, 112),
    PELLMORA_SIZE (HostGui, 40),
    PELLMORA_OFFSET (HostGui, requestResize, 8), PELLMORA_OFFSET (HostGui, requestShow, 16),
    PELLMORA_OFFSET (HostGui, requestHide, 24), PELLMORA_OFFSET (HostGui, closed, 32),

    PELLMORA_SIZE (PluginTimerSupport, 8),
    PELLMORA_SIZE (HostTimerSupport, 16), PELLMORA_OFFSET (HostTimerSupport, unregisterTimer, 8),
    PELLMORA_SIZE (PluginPosixFdSupport, 8),
    PELLMORA_SIZE (HostPosixFdSupport, 24),
    PELLMORA_OFFSET (HostPosixFdSupport, modifyFd, 8), PELLMORA_OFFSET (HostPosixFdSupport, unregisterFd, 16),
};

#undef PELLMORA_SIZE
#undef PELLMORA_OFFSET

// Holds no state of its own; it only gives the test access to its row through GetParam().
class ClapLayout : public ::testing::TestWithParam<LayoutRow> {};

// Runs once per table row, so one wrong offset does not hide the rows after it.
TEST_P (ClapLayout, MatchesThePublishedInterface)
{
    // The label is added to the message because the two numbers alone would not say which member
    // moved.
    EXPECT_EQ (GetParam().actual, GetParam().expected) << GetParam().what;
}

// ValuesIn takes the whole array, so a row added to the table becomes a test of its own with no
// further registration.
INSTANTIATE_TEST_SUITE_P (Structs, ClapLayout, ::testing::ValuesIn (layoutRows));

//==============================================================================
TEST (ClapIdentifiers, AreThePublishedStrings)
{
    // Factories and extensions are looked up by these strings at run time. A misspelt one would
    // compile and simply look like a feature the other side does not support.
    const std::pair<const char*, const char*> identifiers[] {
        { ClapAbi::pluginFactoryId,             "clap.plugin-factory" },
        { ClapAbi::audioPortsExtensionId,       "clap.audio-ports" },
        { ClapAbi::audioPortsConfigExtensionId, "clap.audio-ports-config" },
        { ClapAbi::paramsExtensionId,           "clap.params" },
        { ClapAbi::stateExtensionId,            "clap.state" },
        { ClapAbi::latencyExtensionId,          "clap.latency" },
        { ClapAbi::tailExtensionId,             "clap.tail" },
        { ClapAbi::renderExtensionId,           "clap.render" },
        { ClapAbi::guiExtensionId,              "clap.gui" },
        { ClapAbi::windowApiX11,                "x11" },
        { ClapAbi::windowApiWin32,              "win32" },
        { ClapAbi::timerSupportExtensionId,     "clap.timer-support" },
        { ClapAbi::posixFdSupportExtensionId,   "clap.posix-fd-support" },
        { ClapAbi::portMono,                    "mono" },
        { ClapAbi::portStereo,                  "stereo" },
    };

    // Both sides are C strings, so one is made a std::string to compare the characters. Comparing
    // the pointers would only test whether the two literals share an address.
    for (const auto& [ours, published] : identifiers)
        EXPECT_EQ (std::string (ours), published);
}

// These numbers cross the binary interface as they are, in event headers, parameter flags and
// return values, so both sides must agree on them exactly.
TEST (ClapIdentifiers, EventTypesAndFlagsAreThePublishedNumbers)
{
    // The four event types are consecutive, so a number off by one would turn one kind of event
    // into another: a value change sent as 6 would be read as a modulation.
    EXPECT_EQ (ClapAbi::eventParamValue, 5);
    EXPECT_EQ (ClapAbi::eventParamMod, 6);
    EXPECT_EQ (ClapAbi::eventParamGestureBegin, 7);
    EXPECT_EQ (ClapAbi::eventParamGestureEnd, 8);
    // Each parameter flag is a single bit, so flags can be joined with | and tested with &. A
    // stepped, automatable parameter, for example, carries 1 + 32 = 33.
    EXPECT_EQ (ClapAbi::paramIsStepped, 1u);
    EXPECT_EQ (ClapAbi::paramIsBypass, 16u);
    EXPECT_EQ (ClapAbi::paramIsAutomatable, 32u);
    EXPECT_EQ (ClapAbi::paramIsEnum, 65536u);
    EXPECT_EQ (ClapAbi::processContinue, 1);
    EXPECT_EQ (ClapAbi::renderRealtime, 0);
    EXPECT_EQ (ClapAbi::renderOffline, 1);
    // All 32 bits are set, the largest value an id can hold. It marks the absence of an id, so no
    // parameter may use it.
    EXPECT_EQ (ClapAbi::invalidId, 0xffffffffu);
}
}
