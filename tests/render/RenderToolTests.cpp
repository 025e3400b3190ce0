// End-to-end checks of the built pellmora-render program, run as a user would run it.

#include "GateSignals.h"
#include "ParameterValues.h"
#include "RenderFixtures.h"
#include "SampleChecks.h"

#include "Dsp/CabinetModel.h"
#include "Presets/UserPresets.h"
#include "Responses/CabinetDesignText.h"
#include "Responses/Cabinets.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
struct RunResult
{
    juce::uint32 exitCode;
    juce::String output;   // stdout and stderr together
};

// Runs a program to its end and returns its exit code with all it printed. A program that cannot
// be started gives 127, the code shells use for a command not found, so the caller's exit code
// check fails with a readable text.
RunResult runCommand (const juce::StringArray& command)
{
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { 127u, "could not start " + command[0] };

    // Reading comes before waiting: a child that fills the pipe blocks until somebody reads it, so
    // waiting first could hang for ever.
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (-1);   // the exit code is only known once it has been reaped
    return { process.getExitCode(), output };
}

// Each argument is passed on as its own string, so names with spaces, such as "4x12 V30", need no
// quotes.
RunResult runRenderer (const juce::StringArray& arguments)
{
    juce::StringArray command { PELLMORA_RENDER_BINARY };
    command.addArray (arguments);
    return runCommand (command);
}

// A file that cannot be loaded gives an empty block, and two empty blocks compare equal. The tests
// therefore check the exit code of each render before comparing contents.
juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Lists files and folders directly inside the folder. Directory order is not defined, so the names
// are sorted to make two listings comparable.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());

    names.sort (false);
    return names;
}

// Gives each test its own scratch folder, with an input file ready and an output name that does
// not exist yet. GoogleTest builds a new fixture for every test, so renders of one test cannot be
// mistaken for those of another.
class RenderTool : public ::testing::Test
{
protected:
    // Must stay the first member: members are initialised in the order of declaration, and the two
    // paths below are made from it.
    ScratchFolder scratch;
    juce::File input = scratch["in.wav"];
    juce::File output = scratch["out.wav"];

    void SetUp() override
    {
        // One second of stereo. Tests that need another signal write over this file.
        writeWav (input, makeTestSignal (2, 48000), 48000.0);
    }
};

//==============================================================================
TEST_F (RenderTool, HelpDocumentsTheOptions)
{
    // Help has to work without any file names.
    const auto result = runRenderer ({ "--help" });

    EXPECT_EQ (result.exitCode, 0u);
    EXPECT_TRUE (result.output.contains ("--cab NAME")) << result.output;
    EXPECT_TRUE (result.output.contains ("--block-size N"));
    EXPECT_TRUE (result.output.contains ("--quality Q"));
    EXPECT_TRUE (result.output.contains ("--gate G"));
    EXPECT_TRUE (result.output.contains ("-72, -62 or -52 dBFS")) << result.output;
}

struct ChannelCase
{
    int numChannels;
    double sampleRate;
    int blockSize;
};

void PrintTo (const ChannelCase& c, std::ostream* out) { *out << c.numChannels << " channels at " << c.sampleRate << " Hz in blocks of " << c.blockSize; }

// RenderTool already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class KeepsChannelsAndRate : public RenderTool, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P (KeepsChannelsAndRate, AsFloatWavOfTheSameLength)
{
    const auto [numChannels, sampleRate, blockSize] = GetParam();
    // At 48000 Hz in blocks of 512, the 48077 samples make 93 full blocks and one of 461. With a
    // block size of 1 there is no shorter last block.
    const auto numSamples = (int) sampleRate + 77;   // a last block shorter than the others
    writeWav (input, makeTestSignal (numChannels, numSamples), sampleRate);

    const auto result = runRenderer ({ "--block-size", juce::String (blockSize), input.getFullPathName(), output.getFullPathName() });

    ASSERT_EQ (result.exitCode, 0u) << result.output;
    // Both output streams are collected, so a stray message on either one fails this.
    EXPECT_TRUE (result.output.isEmpty()) << "a run without a terminal prints nothing: " << result.output;

    const auto written = readWav (output);
    EXPECT_EQ (written.samples.getNumChannels(), numChannels);
    // The length must match exactly: neither a ringing tail nor latency may lengthen or shorten
    // the file.
    EXPECT_EQ (written.samples.getNumSamples(), numSamples);
    EXPECT_EQ (written.sampleRate, sampleRate);
    EXPECT_EQ (written.bitsPerSample, 32u);
    EXPECT_TRUE (written.usesFloatingPointData);
    EXPECT_TRUE (allFinite (written.samples));
    // A silent file would pass all the checks above, so the render must also have an audible
    // level.
    EXPECT_GT (written.samples.getMagnitude (0, numSamples), 0.01f);
}

// Covers mono, a block size that does not divide the length, and the smallest possible block.
INSTANTIATE_TEST_SUITE_P (Layouts, KeepsChannelsAndRate, ::testing::Values (
    ChannelCase { 1, 48000.0, 512 },
    ChannelCase { 2, 44100.0, 333 },
    ChannelCase { 2, 96000.0, 1 }));

TEST_F (RenderTool, SameCommandWritesIdenticalBytesWithACabinetResponse)
{
    // Stays in scope for both renders, so they run under the same conditions.
    const CabinetResponseFixture response (cabinets[5].impulseResponseFileName);
    const auto second = scratch["second.wav"];
    const juce::StringArray options { "--amp", "hi-gain", "--gain", "7", "--cab", "4x12 V30" };

    for (const auto& target : { output, second })
    {
        // A fresh copy on each pass; adding to the shared list would leave the first pair of file
        // names in the second command.
        auto arguments = options;
        arguments.addArray ({ input.getFullPathName(), target.getFullPathName() });
        ASSERT_EQ (runRenderer (arguments).exitCode, 0u);
    }

    // Whole files are compared, headers included, so anything that varies from run to run shows up
    // here.
    EXPECT_EQ (contentsOf (output), contentsOf (second));
}

TEST_F (RenderTool, StateFileGivesTheSameSoundAsTheSameSettingsTyped)
{
    const auto stateFile = scratch["settings.pellmora-state"];
    {
        // The processor lives in this block alone and is gone before the renderer starts; the
        // state file is all that passes between them.
        PellmoraAudioProcessor processor;
        const std::pair<const char*, float> settings[] { { "amp_model", 1.0f }, { "gain", 8.0f }, { "bass", 2.5f },
                                                         { "cab", 7.0f }, { "volume", 4.0f } };

        for (const auto& [id, value] : settings)
            setPlainValue (processor, id, value);

        juce::MemoryBlock state;
        // The same call by which a host saves the plugin in a session, so the file holds what a
        // session would.
        processor.getStateInformation (state);
        ASSERT_TRUE (stateFile.replaceWithData (state.getData(), state.getSize()));
    }

    const auto typed = scratch["typed.wav"];
    const auto defaults = scratch["defaults.wav"];

    ASSERT_EQ (runRenderer ({ "--state", stateFile.getFullPathName(), input.getFullPathName(), output.getFullPathName() }).exitCode, 0u);
    // The typed names stand for the indices saved above: "full" is amp_model 1 and "studio ir" is
    // cab 7. Mid and treble stay at their defaults in both renders.
    ASSERT_EQ (runRenderer ({ "--amp", "full", "--gain", "8", "--bass", "2.5", "--cab", "studio ir", "--volume", "4",
                              input.getFullPathName(), typed.getFullPathName() }).exitCode, 0u);
    ASSERT_EQ (runRenderer ({ input.getFullPathName(), defaults.getFullPathName() }).exitCode, 0u);

    EXPECT_EQ (contentsOf (output), contentsOf (typed));
    // Without this, a renderer that ignored both the state and the typed options would pass the
    // comparison above.
    EXPECT_NE (contentsOf (output), contentsOf (defaults));

    // An option typed after --state wins over the state's value.
    const auto overridden = scratch["overridden.wav"];
    // The state holds gain 8, so a render that differs from the first shows that the typed 2 took
    // its place.
    ASSERT_EQ (runRenderer ({ "--state", stateFile.getFullPathName(), "--gain", "2",
                              input.getFullPathName(), overridden.getFullPathName() }).exitCode, 0u);
    EXPECT_NE (contentsOf (output), contentsOf (overridden));
}

// The player's presets are found in the data folder ctest gives every test program. A preset is
// its whole state: it plays with the gate and the amp quality it was saved with, as --state of
// the same state does, and an option typed before it gives way to it.
TEST_F (RenderTool, AnOwnPresetGivesTheSoundOfItsStateAndADamagedOneIsRefused)
{
    // Hiss the heavy gate closes on, with a note in the middle.
    auto hissy = makeTestSignal (2, 48000);
    // Clears the first 24000 samples, half a second, which leaves the note in the second half. The
    // hiss added next runs through the whole second.
    hissy.applyGain (0, 24000, 0.0f);
    hissy.addFrom (0, 0, makeHiss (1, 48000, -60.0f), 0, 0, 48000);
    hissy.addFrom (1, 0, makeHiss (1, 48000, -60.0f, 3), 0, 0, 48000);
    writeWav (input, hissy, 48000.0, 32);

    const auto stateFile = scratch["own.pellmora-state"];
    {
        PellmoraAudioProcessor processor;
        setPlainValue (processor, "amp_model", 2.0f);
        setPlainValue (processor, "gain", 8.5f);
        setPlainValue (processor, "cab", 7.0f);
        // Quality and gate are set through methods of their own, not as parameters, so this also
        // checks that a preset carries more than the parameter values.
        processor.setAmpQuality (AmpQuality::high);
        processor.setNoiseGate (NoiseGateSetting::heavy);
        ASSERT_TRUE (saveUserPreset (processor, "Render Test Lead").wasOk());

        // Nothing changes between saving the preset and taking the state, so both describe the
        // same settings.
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        ASSERT_TRUE (stateFile.replaceWithData (state.getData(), state.getSize()));
    }

    const auto folder = getUserPresetFolder();
    // The right folder and extension make the name findable, so the refusal must come from reading
    // the contents.
    const auto damaged = folder.getChildFile (juce::String ("Render Test Damaged") + userPresetFileExtension);
    ASSERT_TRUE (damaged.replaceWithText ("not a state"));

    const auto fromState = scratch["from-state.wav"];
    ASSERT_EQ (runRenderer ({ "--state", stateFile.getFullPathName(), input.getFullPathName(), fromState.getFullPathName() }).exitCode, 0u);
    // The options in front contradict the preset on gate, quality and gain: off, standard and 1
    // against heavy, high and 8.5. Identical files therefore show that the preset replaced all
    // three. The lower-case name must find the preset too.
    const auto fromPreset = runRenderer ({ "--gate", "off", "--quality", "standard", "--gain", "1",
                                           "--preset", "render test lead", input.getFullPathName(), output.getFullPathName() });
    EXPECT_EQ (fromPreset.exitCode, 0u) << fromPreset.output;
    EXPECT_EQ (contentsOf (output), contentsOf (fromState));

    const auto ungated = scratch["ungated.wav"];
    // The same gate option typed after the preset must win over it.
    ASSERT_EQ (runRenderer ({ "--preset", "render test lead", "--gate", "off", input.getFullPathName(), ungated.getFullPathName() }).exitCode, 0u);
    // Measures samples 12000 to 23999: the gate has had a quarter of a second to close, and the
    // note at 24000 has not begun.
    EXPECT_GT (levelDb (readWav (ungated).samples, 0, 12000, 12000), levelDb (readWav (output).samples, 0, 12000, 12000) + 20.0f)
        << "the gate the preset was saved with closes on the hiss before the note";

    const auto refused = runRenderer ({ "--preset", "Render Test Damaged", input.getFullPathName(), scratch["refused.wav"].getFullPathName() });
    // A damaged preset gives 2, the code of a refused command line, although the trouble lies in a
    // file; an unusable --state file gives 1.
    EXPECT_EQ (refused.exitCode, 2u);
    EXPECT_TRUE (refused.output.contains ("is damaged, or not a PELLMORA preset")) << refused.output;
    // The refusal must come before any output file is created.
    EXPECT_FALSE (scratch["refused.wav"].exists());

    const auto help = runRenderer ({ "--help" });
    EXPECT_TRUE (help.output.contains (folder.getFullPathName())) << help.output;

    // The preset folder is not part of the scratch folder, so the files put there are deleted by
    // hand.
    folder.getChildFile (juce::String ("Render Test Lead") + userPresetFileExtension).deleteFile();
    damaged.deleteFile();
}

TEST_F (RenderTool, QualityOptionGivesTheSoundOfAStateSavedInThatQuality)
{
    const auto stateFile = scratch["high.pellmora-state"];
    {
        PellmoraAudioProcessor processor;
        setPlainValue (processor, "amp_model", 2.0f);
        processor.setAmpQuality (AmpQuality::high);

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        ASSERT_TRUE (stateFile.replaceWithData (state.getData(), state.getSize()));
    }

    const auto typed = scratch["typed.wav"];
    const auto standard = scratch["standard.wav"];

    ASSERT_EQ (runRenderer ({ "--state", stateFile.getFullPathName(), input.getFullPathName(), output.getFullPathName() }).exitCode, 0u);
    ASSERT_EQ (runRenderer ({ "--amp", "hi-gain", "--quality", "high", input.getFullPathName(), typed.getFullPathName() }).exitCode, 0u);
    // The state asks for high quality, so this render shows both that a later --quality wins over
    // it and, by differing, that the quality can be heard at all.
    ASSERT_EQ (runRenderer ({ "--state", stateFile.getFullPathName(), "--quality", "standard",
                              input.getFullPathName(), standard.getFullPathName() }).exitCode, 0u);

    EXPECT_EQ (contentsOf (output), contentsOf (typed));
    EXPECT_NE (contentsOf (output), contentsOf (standard));
}

TEST_F (RenderTool, GateOptionGivesTheSoundOfAStateSavedWithThatGate)
{
    // Hiss under every gate's close level, with a note in the middle that opens them.
    auto hissy = makeTestSignal (2, 48000);
    // Clears everything but samples 24000 to 35999, so the note lasts from 0.50 to 0.75 s with
    // hiss alone before and after it. Each gate thus has to open once and close again.
    hissy.applyGain (0, 24000, 0.0f);
    hissy.applyGain (36000, 12000, 0.0f);
    hissy.addFrom (0, 0, makeHiss (1, 48000, -80.0f), 0, 0, 48000);
    hissy.addFrom (1, 0, makeHiss (1, 48000, -80.0f, 3), 0, 0, 48000);
    writeWav (input, hissy, 48000.0, 32);

    std::map<juce::String, juce::MemoryBlock> renders;

    for (auto setting : allNoiseGateSettings)
    {
        // The text a setting is saved under is also its name on the command line. It is typed in
        // capitals below to check that case does not matter.
        const auto name = noiseGateToPropertyText (setting);
        // Each pass writes over the same state file and renders, so the result is kept in the map
        // for the comparison after the loop.
        const auto stateFile = scratch["gate.pellmora-state"];
        {
            PellmoraAudioProcessor processor;
            setPlainValue (processor, "amp_model", 2.0f);
            processor.setNoiseGate (setting);

            juce::MemoryBlock state;
            processor.getStateInformation (state);
            ASSERT_TRUE (stateFile.replaceWithData (state.getData(), state.getSize()));
        }

        const auto fromState = scratch["from-state.wav"];
        ASSERT_EQ (runRenderer ({ "--state", stateFile.getFullPathName(), input.getFullPathName(), fromState.getFullPathName() }).exitCode, 0u);
        ASSERT_EQ (runRenderer ({ "--amp", "hi-gain", "--gate", name.toUpperCase(), input.getFullPathName(), output.getFullPathName() }).exitCode, 0u);

        EXPECT_EQ (contentsOf (output), contentsOf (fromState)) << name;
        renders[name] = contentsOf (output);
    }

    // The loop alone would also pass if the gate did nothing, since both renders would then be
    // alike. Different results for these settings rule that out.
    EXPECT_NE (renders["off"], renders["light"]);
    EXPECT_NE (renders["light"], renders["heavy"]);
}

TEST_F (RenderTool, IntegerOutputReportsClippedSamples)
{
    // Gain and volume at 10 push the signal past full scale, which 16-bit samples cannot hold.
    const auto result = runRenderer ({ "--amp", "hi-gain", "--gain", "10", "--volume", "10", "--cab", "Studio IR", "--bits", "16",
                                       input.getFullPathName(), output.getFullPathName() });

    // Clipping is reported but is not a failure: the file is written and the exit code stays 0.
    ASSERT_EQ (result.exitCode, 0u) << result.output;
    EXPECT_TRUE (result.output.contains ("samples went beyond full scale")) << result.output;
    EXPECT_EQ (readWav (output).bitsPerSample, 16u);
}

//==============================================================================
struct FailingRun
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<const char*> arguments;   // "IN" and "OUT" stand for the fixture files
    // In the table below, 1 means a file could not be found, used or written, and 2 means the
    // command line itself was refused.
    juce::uint32 exitCode;
    const char* messagePart;
};

void PrintTo (const FailingRun& c, std::ostream* out) { *out << c.name; }

class RefusesToRender : public RenderTool, public ::testing::WithParamInterface<FailingRun>
{
protected:
    void SetUp() override
    {
        // The base class writes the input file that "IN" stands for, so it has to run too.
        RenderTool::SetUp();
        writeWav (scratch["quad.wav"], makeTestSignal (4, 4800), 48000.0);
        writeWav (scratch["one-hertz.wav"], makeTestSignal (1, 100), 1.0);
        scratch["notes.wav"].replaceWithText ("not audio");
        scratch["bad-state.bin"].replaceWithText ("not a state");
        // Fills the output in advance, so a run that empties or replaces it before failing is
        // noticed. A failed assertion in SetUp keeps the test body from running.
        ASSERT_TRUE (output.replaceWithText ("an earlier render"));
    }

    // Turns a table entry into a real argument. The table is built before any scratch folder
    // exists, so it can hold bare names alone: "quad.wav" becomes a path in the scratch folder,
    // while "--cab" or "box=Closed 4x12" passes through as it is.
    juce::String resolve (const char* argument)
    {
        const juce::String text (argument);

        if (text == "IN")  return input.getFullPathName();
        if (text == "OUT") return output.getFullPathName();
        if (text.endsWith (".wav") || text.endsWith (".bin")) return scratch[argument].getFullPathName();
        return text;
    }
};

TEST_P (RefusesToRender, WithOneLineAndLeavesTheOutputAlone)
{
    // Taken before the run, to be compared with the listing after it.
    const auto before = namesIn (scratch.folder);
    juce::StringArray arguments;

    for (auto* argument : GetParam().arguments)
        arguments.add (resolve (argument));

    const auto result = runRenderer (arguments);

    EXPECT_EQ (result.exitCode, GetParam().exitCode) << result.output;
    EXPECT_TRUE (result.output.startsWith ("pellmora-render: ")) << result.output;
    EXPECT_TRUE (result.output.contains (GetParam().messagePart)) << result.output;
    // trimEnd removes the final line break, so any break still found would mean a second line.
    EXPECT_EQ (result.output.trimEnd().indexOfChar ('\n'), -1) << "one line: " << result.output;
    EXPECT_EQ (output.loadFileAsString(), "an earlier render");
    // The same names before and after mean that no temporary or partial file was left behind.
    EXPECT_EQ (namesIn (scratch.folder), before);
}

// Several cases sit close to something valid: "distance=0x10" would be 16, inside the range, if
// hexadecimal were read, and "Studio IR" is a real cabinet but has no response to start a design
// from. "missing/response.wav" resolves to a folder that does not exist.
INSTANTIATE_TEST_SUITE_P (Failures, RefusesToRender, ::testing::Values (
    FailingRun { "MissingInput", { "missing.wav", "OUT" }, 1u, "cannot find input file" },
    FailingRun { "NotAudio", { "notes.wav", "OUT" }, 1u, "cannot read" },
    FailingRun { "FourChannels", { "quad.wav", "OUT" }, 1u, "only mono and stereo" },
    FailingRun { "OneHertz", { "one-hertz.wav", "OUT" }, 1u, "has a sample rate of 1 Hz, out of range: PELLMORA plays at 8 to 768 kHz" },
    FailingRun { "UnknownCabinet", { "--cab", "4x10", "IN", "OUT" }, 2u, "unknown cabinet" },
    FailingRun { "UnknownAmp", { "--amp", "crunch", "IN", "OUT" }, 2u, "unknown amp voice" },
    FailingRun { "OutOfRange", { "--treble", "12", "IN", "OUT" }, 2u, "out of range" },
    FailingRun { "UnknownQuality", { "--quality", "ultra", "IN", "OUT" }, 2u, "--quality needs standard or high" },
    FailingRun { "UnknownGate", { "--gate", "loud", "IN", "OUT" }, 2u, "--gate needs off, light, medium or heavy" },
    FailingRun { "GateWithoutValue", { "IN", "OUT", "--gate" }, 2u, "--gate needs off, light, medium or heavy" },
    FailingRun { "OutputIsInput", { "IN", "IN" }, 2u, "must not be the input" },
    FailingRun { "MissingState", { "--state", "none.bin", "IN", "OUT" }, 1u, "cannot find state file" },
    FailingRun { "UnusableState", { "--state", "bad-state.bin", "IN", "OUT" }, 1u, "not a PELLMORA state block" },
    FailingRun { "DesignOutOfRange", { "--design", "box=Closed 4x12,distance=45", "IN", "OUT" }, 2u, "--design: distance 45 is out of range: use 1" },
    FailingRun { "DesignUnknownPart", { "--design", "speaker=Paper", "IN", "OUT" }, 2u, "unknown speaker \"Paper\"; choose one of Old ceramic" },
    FailingRun { "DesignUnknownKey", { "--design", "colour=red", "IN", "OUT" }, 2u, "unknown key \"colour\"; use speaker, box" },
    FailingRun { "DesignNotANumber", { "--design", "room=lots", "IN", "OUT" }, 2u, "room needs a number in 0" },
    FailingRun { "DesignNumberInHexadecimal", { "--design", "distance=0x10", "IN", "OUT" }, 2u, "distance needs a number in 1" },
    FailingRun { "DesignNotAPair", { "--design", "Alnico", "IN", "OUT" }, 2u, "\"Alnico\" is not key=value" },
    FailingRun { "DesignOfCabinetWithoutFile", { "--design", "cabinet=Studio IR", "IN", "OUT" }, 2u, "\"Studio IR\" has no shipped response" },
    FailingRun { "ResponseWithoutDesign", { "--write-response", "response.wav" }, 2u, "--write-response needs a --design" },
    FailingRun { "ResponseIntoAMissingFolder", { "--design", "box=Closed 4x12", "--write-response", "missing/response.wav" }, 1u, "does not exist" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (RenderTool, WriteFailureHalfWayLeavesNoPartialFile)
{
    // Long enough that the 32-bit float output outgrows the 64 KiB file-size limit mid-render;
    // the shell ignores the limit's signal so the write itself fails, as on a full disk.
    writeWav (input, makeTestSignal (2, 48000 * 3), 48000.0);
    ASSERT_TRUE (output.replaceWithText ("an earlier render"));
    const auto before = namesIn (scratch.folder);

    // The render needs 48000 * 3 frames * 2 channels * 4 bytes = 1152000 bytes, far above the
    // 65536 allowed. exec puts the renderer in the shell's place, so it inherits the limit and the
    // ignored signal, and its exit code comes back directly.
    const auto command = juce::String ("trap '' XFSZ; ulimit -f 64; exec \"") + PELLMORA_RENDER_BINARY + "\" \""
                       + input.getFullPathName() + "\" \"" + output.getFullPathName() + "\"";
    // bash is named outright because it counts ulimit -f in units of 1024 bytes, where other
    // shells may use 512.
    const auto result = runCommand ({ "/bin/bash", "-c", command });

    EXPECT_EQ (result.exitCode, 1u) << result.output;
    EXPECT_TRUE (result.output.contains ("cannot write")) << result.output;
    // The earlier file has to survive a failure in the middle of writing, so new samples must not
    // go straight into it.
    EXPECT_EQ (output.loadFileAsString(), "an earlier render");
    EXPECT_EQ (namesIn (scratch.folder), before);
}

//==============================================================================
// --tuner: one line per quarter of a second, each from the 75 ms before its time.
juce::AudioBuffer<float> silenceThenSine (double rate, double silentSeconds, double seconds, double frequency, float level)
{
    // seconds is the whole length, silence included: 1.1 s at 44100 Hz gives 48510 samples.
    // Rounding keeps a product that falls just below a whole number from losing a sample.
    juce::AudioBuffer<float> samples (2, (int) std::lround (rate * seconds));
    samples.clear();

    // The phase is counted from the end of the silence, so the sine starts at zero and not with a
    // click.
    for (auto n = (int) std::lround (rate * silentSeconds); n < samples.getNumSamples(); ++n)
        for (int channel = 0; channel < 2; ++channel)
            samples.setSample (channel, n, level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (n / rate - silentSeconds)));

    return samples;
}

TEST_F (RenderTool, TunerPrintsTheNoteEveryQuarterSecondAndEndsZero)
{
    // 82.4069 Hz is E2 with A4 at 440 Hz, and the factor 2^(0.3 / 1200) raises it by 0.3 cents.
    // The 1.1 s hold four whole quarter seconds, hence four lines.
    writeWav (input, silenceThenSine (44100.0, 0.5, 1.1, 82.4069 * std::pow (2.0, 0.3 / 1200.0), 0.3f), 44100.0);
    const auto result = runRenderer ({ "--tuner", input.getFullPathName() });

    EXPECT_EQ (result.exitCode, 0u) << result.output;
    // The note starts at 0.50 s, so the stretch before that time is still silent and its line
    // shows a dash.
    EXPECT_EQ (result.output, "0.25 s  -\n0.50 s  -\n0.75 s  E2  +0.3 cents\n1.00 s  E2  +0.3 cents\n");

    const auto tunedHigher = runRenderer ({ "--tuner", "--a4", "442", input.getFullPathName() });
    EXPECT_EQ (tunedHigher.exitCode, 0u) << tunedHigher.output;
    // Raising A4 from 440 to 442 Hz lifts each note's target by 1200 * log2 (442 / 440) = 7.85
    // cents, so +0.3 becomes -7.55, printed as -7.6.
    EXPECT_TRUE (tunedHigher.output.endsWith ("1.00 s  E2  -7.6 cents\n")) << tunedHigher.output;
    EXPECT_FALSE (output.exists()) << "--tuner wrote a file";
}

TEST_F (RenderTool, TunerPrintsADashForEveryQuarterSecondWithoutANoteAndEndsZero)
{
    juce::AudioBuffer<float> noise (1, 48000 + 4800);
    // A fixed seed gives the same noise on every run, so the result cannot change by chance.
    juce::Random random (3);

    // Maps 0 to 1 onto -0.03 to 0.03. The signal is far from silent, so the dashes must come from
    // its lack of a pitch.
    for (int n = 0; n < noise.getNumSamples(); ++n)
        noise.setSample (0, n, 0.03f * (random.nextFloat() * 2.0f - 1.0f));

    writeWav (input, noise, 48000.0);
    const auto result = runRenderer ({ "--tuner", input.getFullPathName() });

    EXPECT_EQ (result.exitCode, 0u) << result.output;
    EXPECT_EQ (result.output, "0.25 s  -\n0.50 s  -\n0.75 s  -\n1.00 s  -\n");
}

TEST_F (RenderTool, TunerRefusesWhatItCannotReadOrUse)
{
    // A local table rather than a parameterised suite, because the arguments hold full paths that
    // exist only while the fixture does.
    const struct
    {
        juce::StringArray arguments;
        juce::uint32 exitCode;
        const char* says;
    } cases[] {
        { { "--tuner", scratch["missing.wav"].getFullPathName() }, 1u, "cannot find input file" },
        { { "--tuner", input.getFullPathName(), output.getFullPathName() }, 2u, "one input file" },
        { { "--tuner", "--cab", "Open Back", input.getFullPathName() }, 2u, "no amplifier settings" },
        { { "--tuner", "--design", "box=Closed 4x12", input.getFullPathName() }, 2u, "no amplifier settings" },
        { { "--tuner", "--a4", "414", input.getFullPathName() }, 2u, "415 to 466" },
    };

    for (const auto& refused : cases)
    {
        const auto result = runRenderer (refused.arguments);
        // The cases share one test, so the arguments are printed to tell which of them failed.
        EXPECT_EQ (result.exitCode, refused.exitCode) << refused.arguments.joinIntoString (" ") << ": " << result.output;
        EXPECT_TRUE (result.output.contains (refused.says)) << result.output;
    }
}

//==============================================================================
TEST_F (RenderTool, DesignOptionsListEveryKeyWithItsChoicesOrRange)
{
    const auto result = runRenderer ({ "--design-options" });
    ASSERT_EQ (result.exitCode, 0u) << result.output;

    juce::StringArray lines;
    lines.addLines (result.output.trimEnd());
    // The ellipsis is not ASCII, which a plain char literal given to juce::String should be, so it
    // is decoded as UTF-8.
    const auto ellipsis = juce::String::fromUTF8 (" \u2026 ");

    // Comparing whole arrays also fixes the order of the keys and of the names in each line; other
    // tests here refer to those names by index. "Studio IR" is absent from the cabinets, as it has
    // no design.
    EXPECT_EQ (lines, juce::StringArray (juce::StringArray { juce::String ("speaker: Old ceramic, Alnico, Ribbed ceramic, Modern ceramic"),
                                           "box: Open 1x12, Open 2x12, Closed 2x12, Closed 4x12",
                                           "amp: Class A, EL34, 6L6, Solid state",
                                           "mic: Dynamic, Presence dynamic, Broad dynamic, Condenser",
                                           "cabinet: 1x12 Vintage, 2x12 Blue, 2x12 Match, 4x12 Modern, 4x12 Green, 4x12 V30, Open Back",
                                           "place: 0" + ellipsis + "1 (dust cap to cone edge)",
                                           "distance: 1" + ellipsis + "30 (cm)",
                                           "room: 0" + ellipsis + "1 (none to a live room)" }));
}

// The response alone: 24-bit mono at 48 kHz, the model's samples to the last bit of 24; keys
// left out are the default design's, and a factory cabinet names the design of its file.
TEST_F (RenderTool, WritesADesignsResponseAlone)
{
    struct Case { const char* text; CabinetDesign expected; };
    CabinetDesign alnicoFar;
    // Index 1 in the speaker list is Alnico, since the first name, Old ceramic, has index 0.
    alnicoFar.speaker = 1;
    alnicoFar.distanceCm = 12.0;
    // Copies the factory design, so the new distance does not touch the original.
    auto v30Far = *findFactoryCabinetDesign (5);
    v30Far.distanceCm = 20.0;

    // "room=0.2" must equal an untouched CabinetDesign, which pins the default room. In the fourth
    // case the distance is typed before the cabinet and still counts: the cabinet supplies the
    // starting values wherever it stands in the list.
    const Case cases[] {
        { "speaker=Alnico,distance=12", alnicoFar },
        { "room=0.2", CabinetDesign {} },
        { "cabinet=4x12 V30", *findFactoryCabinetDesign (5) },
        { "distance=20, cabinet=4x12 v30", v30Far },
        { "Speaker=alnico, DISTANCE=12", alnicoFar },   // keys, like names, in any case
    };

    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE (text);
        const auto response = scratch["response.wav"];
        const auto result = runRenderer ({ "--design", text, "--write-response", response.getFullPathName() });
        ASSERT_EQ (result.exitCode, 0u) << result.output;

        const auto written = readWav (response);
        const auto rendered = renderCabinetDesign (expected);
        EXPECT_EQ (written.samples.getNumChannels(), 1);
        EXPECT_EQ (written.sampleRate, 48000.0);
        EXPECT_EQ (written.bitsPerSample, 24u);
        // Asserted, because the loop below reads both buffers up to this length.
        ASSERT_EQ (written.samples.getNumSamples(), rendered.getNumSamples());

        auto largestDifference = 0.0f;

        for (int i = 0; i < rendered.getNumSamples(); ++i)
            largestDifference = std::max (largestDifference, std::abs (written.samples.getSample (0, i) - rendered.getSample (0, i)));

        // 1 / 2^23, about 0.00000012, is one step of a signed 24-bit sample, the most that storing
        // the model's samples in such a file may change them.
        EXPECT_LE (largestDifference, 1.0f / (1 << 23));
    }
}

// A design typed on the command line sounds as the same design saved in a session does.
TEST_F (RenderTool, PlaysThroughADesignAsASessionWithItDoes)
{
    const auto stateFile = scratch["designed.pellmora-state"];
    CabinetDesign design;
    // Box 0 is Open 1x12 and microphone 3 is Condenser, the names typed below. Fields not set here
    // keep their defaults, as keys left out of --design do.
    design.box = 0;
    design.microphone = 3;
    design.place = 0.8;
    design.room = 0.0;
    {
        PellmoraAudioProcessor processor;
        processor.useCabinetDesign (design);
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        ASSERT_TRUE (stateFile.replaceWithData (state.getData(), state.getSize()));
    }

    const auto typed = scratch["typed.wav"], fromState = scratch["state.wav"], factory = scratch["factory.wav"];
    ASSERT_EQ (runRenderer ({ "--design", "box=open 1x12,mic=condenser,place=0.8,room=0", input.getFullPathName(), typed.getFullPathName() }).exitCode, 0u);
    ASSERT_EQ (runRenderer ({ "--state", stateFile.getFullPathName(), input.getFullPathName(), fromState.getFullPathName() }).exitCode, 0u);
    // Rendered without a design as a contrast: if designs were ignored on both paths, the first
    // comparison below would still pass, but the second would fail.
    ASSERT_EQ (runRenderer ({ input.getFullPathName(), factory.getFullPathName() }).exitCode, 0u);

    EXPECT_EQ (contentsOf (typed), contentsOf (fromState));
    EXPECT_NE (contentsOf (typed), contentsOf (factory));
}
}
