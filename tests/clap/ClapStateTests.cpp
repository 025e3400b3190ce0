#include "ClapSettings.h"
#include "HostParameters.h"
#include "OpenedPlugin.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes toBytes (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

Bytes saveWithSettings (const ClapModule& module, const Settings& settings)
{
    ClapTestHost host (module);
    host.flush (toChanges (host, settings));
    return host.saveState();
}

/** The processor's own block inside a VST3 component state ("VC2!", text length, text, zero). */
Bytes findProcessorBlock (const Bytes& vst3State)
{
    constexpr char magic[] = "VC2!";
    const auto start = std::search (vst3State.begin(), vst3State.end(), magic, magic + 4);

    if (vst3State.end() - start < 8)
        throw std::runtime_error ("no processor state inside the VST3 state");

    std::uint32_t textLength = 0;
    std::memcpy (&textLength, &*(start + 4), 4);
    return Bytes (start, start + 9 + (std::ptrdiff_t) textLength);
}

/** The VST3 controller's normalised values for plain values of the eight parameters. */
ParameterValues toNormalised (const std::vector<double>& plainValues)
{
    const double maxima[] { 2.0, 10.0, 10.0, 10.0, 10.0, 7.0, 10.0, 1.0 };
    ParameterValues values {};

    for (size_t i = 0; i < plainValues.size(); ++i)
        values[i] = plainValues[i] / maxima[i];

    return values;
}

//==============================================================================
TEST (ClapState, IsExactlyTheBlockTheProcessorSaves)
{
    const ClapModule module;
    PellmoraAudioProcessor reference;
    applyTo (reference, hiGainSettings);
    juce::MemoryBlock expected;
    reference.getStateInformation (expected);

    EXPECT_EQ (saveWithSettings (module, hiGainSettings), toBytes (expected));
}

TEST (ClapState, RestoresIntoAFreshInstanceAndSavesTheSameBytesAgain)
{
    const ClapModule module;
    const auto saved = saveWithSettings (module, hiGainSettings);

    ClapTestHost host (module);
    const auto defaults = host.getValues();
    ASSERT_TRUE (host.loadState (saved, 7));   // a host that hands the stream over in small pieces
    EXPECT_NE (host.getValues(), defaults);
    EXPECT_EQ (host.saveState(), saved);
    host.pumpEvents (0);   // the host's main loop runs the callback the plug-in asked for
    EXPECT_GE (host.valueRescans, 1) << "the host must learn that every value may have changed";
    EXPECT_EQ (host.flushRequests.load(), 0) << "restored values are not the user's changes";
    EXPECT_FALSE (host.wrongThreadCall);
}

//==============================================================================
// Opening a session restores the state the host saved, and the host must come out of it with
// nothing to save: a load marks nothing dirty, starts no gesture, sends no value back as if the
// user had set it (not at the next flush, not at the next block), and tells the host that values
// changed only from its main-loop callback, once its own load is over, so a host that compares a
// rescan with the values it holds then finds them equal.
struct SavedSession
{
    const char* name;
    AmpQuality quality;
};

void PrintTo (const SavedSession& session, std::ostream* out) { *out << session.name; }

class LoadedClapSession : public ::testing::TestWithParam<SavedSession> {};

TEST_P (LoadedClapSession, IsNoChangeOfTheUsers)
{
    PellmoraAudioProcessor reference;
    applyTo (reference, hiGainSettings);
    reference.setAmpQuality (GetParam().quality);
    juce::MemoryBlock block;
    reference.getStateInformation (block);

    const ClapModule module;
    ClapTestHost host (module);
    const auto defaults = host.getValues();
    ASSERT_TRUE (host.loadState (toBytes (block)));
    const auto restored = host.getValues();
    EXPECT_NE (restored, defaults) << "the plug-in's values must change";
    EXPECT_EQ (host.saveState(), toBytes (block));

    EXPECT_EQ (host.valueRescansDuringLoad, 0) << "a rescan inside the load meets the host's old values";
    EXPECT_EQ (host.dirtyMarks, 0);
    EXPECT_EQ (host.flushRequests.load(), 0);
    EXPECT_TRUE (host.flush().empty()) << "no gesture and no value goes back to the host";

    ASSERT_TRUE (host.activate (48000.0, 256));
    // Silence through an instance that has heard nothing leaves it at rest: it may sleep.
    std::vector<float> left (256), right (256);
    EXPECT_EQ (host.process ({ left.data(), right.data() }, { left.data(), right.data() }, 256), ClapAbi::processSleep);
    EXPECT_TRUE (host.sentByLastProcess.empty()) << "nor with the first block";

    host.pumpEvents (0);
    EXPECT_EQ (host.valueRescans, 1) << "after its load the host hears once that every value may have changed";
    EXPECT_EQ (host.dirtyMarks, 0);
    EXPECT_EQ (host.flushRequests.load(), 0);
    EXPECT_EQ (host.getValues(), restored);
    EXPECT_FALSE (host.wrongThreadCall);
}

INSTANTIATE_TEST_SUITE_P (Sessions, LoadedClapSession, ::testing::Values (
    SavedSession { "Hi-Gain settings", AmpQuality::standard },
    SavedSession { "Hi-Gain settings with the high-quality amp stage", AmpQuality::high }));

TEST (ClapState, MovesIntoTheVst3BuildAndBack)
{
    const ClapModule module;
    const auto clapState = saveWithSettings (module, hiGainSettings);
    ClapTestHost source (module);
    ASSERT_TRUE (source.loadState (clapState));
    const auto clapValues = source.getValues();

    // CLAP to VST3: the VST3 takes the processor's block as it is.
    const OpenedPlugin vst3;
    vst3.instance.restoreState (clapState);
    auto vst3Values = getParameterValues (vst3.instance);
    auto expected = toNormalised (clapValues);
    expected[8] = vst3Values[8];   // the VST3 wrapper's own host bypass has no CLAP counterpart
    EXPECT_TRUE (agree (vst3Values, expected)) << describe (vst3Values) << "\nexpected " << describe (expected);

    // And back: other values set in the VST3, its processor block loaded by a fresh CLAP.
    vst3Values[0] = 0.5;   // Full
    vst3Values[4] = 0.9;   // Gain 9
    vst3Values[7] = 1.0;   // Bypass on
    setParameterValues (vst3.instance, vst3Values);
    const auto vst3Block = findProcessorBlock (vst3.instance.saveState());

    ClapTestHost target (module);
    ASSERT_TRUE (target.loadState (vst3Block));
    const auto values = target.getValues();
    EXPECT_TRUE (agree (toNormalised (values), vst3Values)) << describe (toNormalised (values));
    EXPECT_EQ (target.saveState(), vst3Block);
}

//==============================================================================
struct DamagedStream
{
    const char* name;
    Bytes (*damage) (Bytes);
    std::int64_t failAfter = -1;   // the host's stream fails with an error after so many bytes
};

void PrintTo (const DamagedStream& stream, std::ostream* out) { *out << stream.name; }

Bytes firstBytes (Bytes bytes, size_t count)   { bytes.resize (std::min (count, bytes.size())); return bytes; }

const DamagedStream damagedStreams[] {
    { "empty",                   [] (Bytes) { return Bytes(); } },
    { "first 3 bytes",           [] (Bytes b) { return firstBytes (b, 3); } },
    { "header only",             [] (Bytes b) { return firstBytes (b, 8); } },
    { "first 40 bytes",          [] (Bytes b) { return firstBytes (b, 40); } },
    { "first half",              [] (Bytes b) { return firstBytes (b, b.size() / 2); } },
    { "other magic",             [] (Bytes b) { b[0] = 'X'; return b; } },
    { "text length 0",           [] (Bytes b) { std::fill (b.begin() + 4, b.begin() + 8, 0); return b; } },
    { "another program's tree",  [] (Bytes)
      {
          const std::string text = "<Settings gain=\"11\"/>";
          Bytes b (8 + text.size() + 1, 0);
          std::memcpy (b.data(), "VC2!", 4);
          b[4] = (std::uint8_t) (text.size() + 1);
          std::copy (text.begin(), text.end(), b.begin() + 8);
          return b;
      } },
    { "noise",                   [] (Bytes b) { for (size_t i = 0; i < b.size(); ++i) b[i] = (std::uint8_t) (i * 131 + 17); return b; } },
    { "read error midway",       [] (Bytes b) { return b; }, 20 },
};

class DamagedClapState : public ::testing::TestWithParam<DamagedStream> {};

TEST_P (DamagedClapState, IsRefusedAndLeavesTheParametersAsTheyWere)
{
    const ClapModule module;
    const auto valid = saveWithSettings (module, midRunChanges);

    ClapTestHost host (module);
    host.flush (toChanges (host, hiGainSettings));
    const auto valuesBefore = host.getValues();
    const auto stateBefore = host.saveState();

    EXPECT_FALSE (host.loadState (GetParam().damage (valid), 1000, GetParam().failAfter));
    EXPECT_EQ (host.getValues(), valuesBefore);
    EXPECT_EQ (host.saveState(), stateBefore);
}

INSTANTIATE_TEST_SUITE_P (Streams, DamagedClapState, ::testing::ValuesIn (damagedStreams));
}
