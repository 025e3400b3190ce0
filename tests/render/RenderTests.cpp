/*
 * Checks the command-line parser and the wait for a cabinet response in-process, against a real
 * PellmoraAudioProcessor, without starting the renderer. Argument lists go through parse() and
 * come back as either an error text or options with an ordered list of parameter settings. Parsing
 * leaves the processor as it is, so most tests can hold a const one and judge the list itself,
 * including which of two settings for one parameter comes last. The last two tests set the cabinet
 * before preparing the processor, because preparing is the step that waits for the chosen cabinet.
 */
#include "CabinetReadiness.h"
#include "ParameterValues.h"
#include "RenderFixtures.h"
#include "RenderOptions.h"

#include "Presets/FactoryPresets.h"
#include "Responses/Cabinets.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Turns literals into the StringArray that parseRenderOptions takes. The list starts with the
// first typed argument, not with a program name.
ParsedRenderOptions parse (const std::vector<const char*>& arguments, const PellmoraAudioProcessor& processor)
{
    juce::StringArray strings;

    for (auto* argument : arguments)
        strings.add (argument);

    return parseRenderOptions (strings, processor.apvts);
}

//==============================================================================
// The command line, parsed in-process against the real processor's parameters.

std::string joined (const std::vector<const char*>& arguments)
{
    std::string text;

    // The space goes in once text holds something, so "--gain" and "7.5" give "--gain 7.5" with no
    // space in front.
    for (const auto* argument : arguments)
        text += (text.empty() ? "" : " ") + std::string (argument);

    return text;
}

// A command line that must parse, with the one parameter setting it should produce. The value is
// in the parameter's own units: an index for amp and cabinet, 0 or 1 for bypass.
struct GoodCommandLine
{
    std::vector<const char*> arguments;
    const char* parameterID;   // nullptr: no parameter expected
    float plainValue;
};

// GoogleTest finds this overload through the argument's type and shows the command line where it
// would otherwise dump the struct's bytes.
void PrintTo (const GoodCommandLine& c, std::ostream* out) { *out << joined (c.arguments); }

class ParsesCommandLine : public ::testing::TestWithParam<GoodCommandLine> {};

TEST_P (ParsesCommandLine, IntoTheParameterValue)
{
    const PellmoraAudioProcessor processor;
    const auto parsed = parse (GetParam().arguments, processor);

    // A failed parse ends the test here, since the checks below rely on filled-in options.
    ASSERT_FALSE (parsed.failed()) << parsed.error;
    // Comparing the last part of the path keeps the check independent of the folder the tests run
    // in.
    EXPECT_EQ (parsed.options.input.getFileName(), "in.wav");
    EXPECT_EQ (parsed.options.output.getFileName(), "out.wav");

    // Two bare file names must leave the list empty: defaults are not recorded as if they had been
    // typed.
    if (GetParam().parameterID == nullptr)
    {
        EXPECT_TRUE (parsed.options.parameters.empty());
        return;
    }

    // The size is asserted before element 0 is read, and it also shows that one option sets one
    // parameter and nothing else.
    ASSERT_EQ (parsed.options.parameters.size(), 1u);
    EXPECT_EQ (parsed.options.parameters[0].parameterID, GetParam().parameterID);
    EXPECT_FLOAT_EQ (parsed.options.parameters[0].plainValue, GetParam().plainValue);
}

// The cases mix "--name value" with "--name=value", put an option between the file names, and type
// names in another case: "4x12 v30" must find cabinet 5. Bass 0 and treble 10 must be accepted as
// they stand.
INSTANTIATE_TEST_SUITE_P (Options, ParsesCommandLine, ::testing::Values (
    GoodCommandLine { { "in.wav", "out.wav" }, nullptr, 0.0f },
    GoodCommandLine { { "--amp", "hi-gain", "in.wav", "out.wav" }, "amp_model", 2.0f },
    GoodCommandLine { { "in.wav", "--amp=Full", "out.wav" }, "amp_model", 1.0f },
    GoodCommandLine { { "--cab", "4x12 v30", "in.wav", "out.wav" }, "cab", 5.0f },
    GoodCommandLine { { "--cab=Studio IR", "in.wav", "out.wav" }, "cab", 7.0f },
    GoodCommandLine { { "--gain", "7.5", "in.wav", "out.wav" }, "gain", 7.5f },
    GoodCommandLine { { "--bass", "0", "in.wav", "out.wav" }, "bass", 0.0f },
    GoodCommandLine { { "--treble", "10", "in.wav", "out.wav" }, "treble", 10.0f },
    GoodCommandLine { { "--mid=3", "in.wav", "out.wav" }, "mid", 3.0f },
    GoodCommandLine { { "--volume", "6", "in.wav", "out.wav" }, "volume", 6.0f },
    GoodCommandLine { { "--bypass", "in.wav", "out.wav" }, "bypass", 1.0f },
    GoodCommandLine { { "--no-bypass", "in.wav", "out.wav" }, "bypass", 0.0f }));

TEST (RenderOptions, DefaultsAndFormatOptions)
{
    PellmoraAudioProcessor processor;

    const auto defaults = parseRenderOptions ({ "in.wav", "out.wav" }, processor.apvts);
    EXPECT_EQ (defaults.options.bitsPerSample, 32);
    EXPECT_EQ (defaults.options.blockSize, 512);
    EXPECT_FALSE (defaults.options.quiet);
    // A default-constructed File stands for "no state file given".
    EXPECT_EQ (defaults.options.stateFile, juce::File());

    const auto chosen = parseRenderOptions ({ "--bits", "24", "--block-size=128", "-q", "--state", "s.bin", "in.wav", "out.wav" },
                                            processor.apvts);
    ASSERT_FALSE (chosen.failed()) << chosen.error;
    EXPECT_EQ (chosen.options.bitsPerSample, 24);
    EXPECT_EQ (chosen.options.blockSize, 128);
    EXPECT_TRUE (chosen.options.quiet);
    EXPECT_EQ (chosen.options.stateFile.getFileName(), "s.bin");
}

// A command line that must be refused. messagePart is a fragment, so the wording around it may
// change without breaking the test.
struct BadCommandLine
{
    std::vector<const char*> arguments;
    const char* messagePart;
};

void PrintTo (const BadCommandLine& c, std::ostream* out) { *out << joined (c.arguments); }

class RefusesCommandLine : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P (RefusesCommandLine, WithAOneLineReason)
{
    const PellmoraAudioProcessor processor;
    const auto parsed = parse (GetParam().arguments, processor);

    ASSERT_TRUE (parsed.failed());
    EXPECT_TRUE (parsed.error.contains (GetParam().messagePart)) << parsed.error;
    // The reason has to fit on one line, since the program reports a refusal as a single line.
    EXPECT_FALSE (parsed.error.containsChar ('\n'));
}

// A block size of 12.5 is a number but not a whole one, and is reported as out of range like 0.
// "--gain" as the last argument has nothing after it to take as its value.
INSTANTIATE_TEST_SUITE_P (Options, RefusesCommandLine, ::testing::Values (
    BadCommandLine { { "in.wav" }, "input file and an output file" },
    BadCommandLine { { "a.wav", "b.wav", "c.wav" }, "too many file names" },
    BadCommandLine { { "in.wav", "in.wav" }, "must not be the input" },
    BadCommandLine { { "in.wav", "out.mp3" }, ".wav name" },
    BadCommandLine { { "--gain", "11", "in.wav", "out.wav" }, "out of range" },
    BadCommandLine { { "--volume=-0.5", "in.wav", "out.wav" }, "out of range" },
    BadCommandLine { { "--bass", "loud", "in.wav", "out.wav" }, "needs a number" },
    BadCommandLine { { "in.wav", "out.wav", "--gain" }, "needs a value" },
    BadCommandLine { { "--cab", "4x10", "in.wav", "out.wav" }, "unknown cabinet" },
    BadCommandLine { { "--amp", "crunch", "in.wav", "out.wav" }, "unknown amp voice" },
    BadCommandLine { { "--bits", "20", "in.wav", "out.wav" }, "not supported" },
    BadCommandLine { { "--block-size", "0", "in.wav", "out.wav" }, "out of range" },
    BadCommandLine { { "--block-size", "12.5", "in.wav", "out.wav" }, "out of range" },
    BadCommandLine { { "--bypass=yes", "in.wav", "out.wav" }, "takes no value" },
    BadCommandLine { { "--output-rate", "44100", "in.wav", "out.wav" }, "unknown option" },
    BadCommandLine { { "--preset", "Brown Sound", "in.wav", "out.wav" }, "unknown preset" }));

// Every factory preset, read through --preset, sets all eight parameters to values they can
// hold exactly: inside the range and on the knobs' 0.01 steps.
TEST (RenderOptions, EveryFactoryPresetSetsAllParametersToValuesTheyHold)
{
    const PellmoraAudioProcessor processor;

    for (const auto& preset : factoryPresets)
    {
        SCOPED_TRACE (preset.name);
        const auto parsed = parse ({ "--preset", preset.name, "in.wav", "out.wav" }, processor);
        ASSERT_FALSE (parsed.failed()) << parsed.error;

        juce::StringArray idsSet;

        for (const auto& [parameterID, plainValue] : parsed.options.parameters)
        {
            const auto* parameter = processor.apvts.getParameter (parameterID);
            ASSERT_NE (parameter, nullptr) << parameterID;
            const auto& range = parameter->getNormalisableRange();
            // Snapping clamps to the range and rounds to the step, so a value that comes back
            // unchanged is one the parameter can hold; 7.005 would come back different and fail.
            EXPECT_FLOAT_EQ (range.snapToLegalValue (plainValue), plainValue) << parameterID;
            idsSet.add (parameterID);
        }

        // Comparing the joined names catches a missing parameter, a duplicate and a changed order
        // at once.
        EXPECT_EQ (idsSet.joinIntoString (" "), "amp_model bass mid treble gain cab volume bypass");
    }
}

TEST (RenderOptions, OptionsAfterAPresetOverrideIt)
{
    const PellmoraAudioProcessor processor;
    const auto parsed = parse ({ "--gain", "9", "--preset", "classic crunch", "--cab", "Studio IR", "in.wav", "out.wav" }, processor);
    ASSERT_FALSE (parsed.failed()) << parsed.error;

    // Filling the map in list order lets a later setting replace an earlier one. Gain is listed as
    // 9 and then as the preset's value, so the preset's value remains.
    std::map<juce::String, float> finalValues;

    for (const auto& [parameterID, plainValue] : parsed.options.parameters)
        finalValues[parameterID] = plainValue;

    // The expected values come from the preset table, so retuning the preset does not break this
    // test.
    const auto& crunch = *std::find_if (std::begin (factoryPresets), std::end (factoryPresets),
                                        [] (const auto& preset) { return juce::String (preset.name) == "Classic Crunch"; });

    EXPECT_FLOAT_EQ (finalValues["gain"], crunch.gain);   // typed before the preset: the preset wins
    EXPECT_FLOAT_EQ (finalValues["cab"], 7.0f);           // typed after it
    EXPECT_FLOAT_EQ (finalValues["amp_model"], (float) crunch.ampModel);
}

TEST (RenderOptions, HelpNamesEveryOptionAndChoice)
{
    PellmoraAudioProcessor processor;
    const auto help = getRenderHelpText (processor.apvts);

    for (auto* option : { "--amp", "--bass", "--mid", "--treble", "--gain", "--cab", "--volume", "--bypass",
                          "--no-bypass", "--state", "--block-size", "--bits", "--quiet", "--help" })
        EXPECT_TRUE (help.contains (option)) << option;

    // The names come from the cabinet table, so a cabinet added there without appearing in the
    // help fails here.
    for (const auto& cabinet : cabinets)
        EXPECT_TRUE (help.contains (cabinet.name)) << cabinet.name;

    for (auto* voice : { "Clean", "Full", "Hi-Gain" })
        EXPECT_TRUE (help.contains (voice)) << voice;
}

//==============================================================================
// The wait before rendering: the cabinet's response must already run in the first block.

TEST (CabinetReadiness, ResponseRunsBeforeTheFirstBlock)
{
    // Declared before the processor, so it is set up first and, as locals are destroyed in reverse
    // order, outlasts it.
    const CabinetResponseFixture response (cabinets[5].impulseResponseFileName);
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", 5.0f);

    // No block is processed between this call and the checks, so the response must already be
    // running when it returns.
    ASSERT_TRUE (prepareWithCabinetSounding (processor, 48000.0, 512));

    EXPECT_TRUE (processor.isImpulseResponseActive());
    // The length shows that the running response is the fixture's and not another one.
    EXPECT_EQ (processor.getConvolution().getCurrentIRSize(), fixtureResponseLength);
}

TEST (CabinetReadiness, VoicingFilterCabinetNeedsNoWait)
{
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", 7.0f);

    // Cabinet 7, "Studio IR", is made by voicing filters, so success here must come without any
    // active response.
    ASSERT_TRUE (prepareWithCabinetSounding (processor, 48000.0, 512));
    EXPECT_FALSE (processor.isImpulseResponseActive());
}
}
