/*
 * Checks what a host sees of the processor: the parameter list, its fixed answers, the channel
 * layouts it accepts, and the block it saves and restores. Each test builds its own processor, so
 * no state passes between tests. For the restore tests, small helpers build an XML string, wrap it
 * in the saved block format and, where needed, damage a copy of the result. The block then goes
 * through setStateInformation, and the tests read back plain parameter values or the processed
 * audio. Tables of cases drive the layout and malformed block tests, so a new rule usually needs
 * just a new row.
 */
#include "ExpectedParameters.h"
#include "PluginProcessor.h"
#include "ParameterValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace
{
// The bytes go in as they are, valid UTF-8 or not, zero bytes included.
juce::MemoryBlock stateBlockWithBytes (std::string_view text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // The header is 8 bytes: four magic bytes, then the length as a little-endian int. With the
    // closing zero, a block carries 9 bytes more than its text.
    out.write ("VC2!", 4);
    // The length counts the text alone, not the zero byte written after it. A 30-byte text has 30
    // here.
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return block;
}

juce::MemoryBlock stateBlockWithText (const juce::String& xmlText)
{
    // The conversion to a string_view measures up to the first zero byte, so text with a zero
    // inside must go to stateBlockWithBytes with an explicit length.
    return stateBlockWithBytes (xmlText.toRawUTF8());
}

juce::String parametersXml (const juce::String& children, const juce::String& rootTag = "Parameters")
{
    // The children are pasted in unchecked, which lets the cases below put broken XML inside a
    // well-formed root. A space, not a line break, follows the declaration, as in the blocks the
    // processor writes.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + rootTag + ">" + children + "</" + rootTag + ">";
}

}

//==============================================================================
TEST (Parameters, AreListedInOrderWithNamesDefaultsAndSteps)
{
    PellmoraAudioProcessor processor;
    const auto& parameters = processor.getParameters();

    // This must stop the test on a mismatch, because the loop uses the same index for both lists
    // and would run past the end of a shorter table.
    ASSERT_EQ (parameters.size(), (int) std::size (expectedParameters));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        // The ID, the version hint and the conversion to plain values come from
        // RangedAudioParameter, not from the base type that the list holds.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);

        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (expected.id);
        EXPECT_EQ (parameter->getParameterID(), expected.id);
        EXPECT_EQ (parameter->getVersionHint(), 0);
        EXPECT_EQ (parameter->getName (64), expected.name);
        // A 0 in the table means that the parameter reports JUCE's default step count instead of
        // one of its own.
        EXPECT_EQ (parameter->getNumSteps(), expected.numSteps == 0 ? juce::AudioProcessor::getDefaultNumParameterSteps()
                                                                    : expected.numSteps);
        // A new instance must already stand at its defaults. The next line checks the declared
        // default separately; that one is stored normalised from 0 to 1 and has to be converted
        // before comparing.
        EXPECT_FLOAT_EQ (plainValue (processor, expected.id), expected.defaultValue);
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), expected.defaultValue);
        EXPECT_TRUE (parameter->getLabel().isEmpty());
        EXPECT_TRUE (parameter->isAutomatable());
    }
}

TEST (Parameters, KnobsShareOneLinearRangeWithHundredthSteps)
{
    PellmoraAudioProcessor processor;

    for (const auto* id : { "bass", "mid", "treble", "gain", "volume" })
    {
        const auto& range = processor.apvts.getParameterRange (id);
        SCOPED_TRACE (id);
        EXPECT_EQ (range.start, 0.0f);
        EXPECT_EQ (range.end, 10.0f);
        EXPECT_EQ (range.interval, 0.01f);
        EXPECT_EQ (range.skew, 1.0f);
        // getText takes a normalised value: 0.5 on the linear range 0 to 10 is 5, shown with two
        // decimals to match the 0.01 step.
        EXPECT_EQ (processor.apvts.getParameter (id)->getText (0.5f, 64), "5.00");
    }
}

// Saved states hold the index of a choice, not its name, so the order is part of the saved format.
// A block with cab 6 means "Open Back"; inserting a name before it would make old sessions load
// another cabinet.
TEST (Parameters, ChoiceListsNameTheVoicesAndCabinetsInIndexOrder)
{
    PellmoraAudioProcessor processor;

    auto* amp = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("amp_model"));
    auto* cab = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("cab"));
    ASSERT_NE (amp, nullptr);
    ASSERT_NE (cab, nullptr);
    ASSERT_NE (dynamic_cast<juce::AudioParameterBool*> (processor.apvts.getParameter ("bypass")), nullptr);

    EXPECT_EQ (amp->choices, juce::StringArray ({ "Clean", "Full", "Hi-Gain" }));
    EXPECT_EQ (cab->choices, juce::StringArray ({ "1x12 Vintage", "2x12 Blue", "2x12 Match", "4x12 Modern",
                                                  "4x12 Green", "4x12 V30", "Open Back", "Studio IR" }));
    // The default is index 1, which is also the value the malformed block cases expect when a cab
    // entry has no value.
    EXPECT_EQ (cab->getCurrentChoiceName(), "2x12 Blue");
}

TEST (Processor, AnswersTheHostWithItsConstants)
{
    PellmoraAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "PELLMORA");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // The channel counts are those of a new instance, before a host has asked for another layout:
    // one stereo bus each way.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

//==============================================================================
struct LayoutCase
{
    // Names the case in the test listing and in failure messages.
    const char* description;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool supported;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Without it, a failing case would be printed as raw bytes.
void PrintTo (const LayoutCase& c, std::ostream* out) { *out << c.description; }

class BusLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P (BusLayouts, AcceptOnlyMatchingMonoOrStereo)
{
    PellmoraAudioProcessor processor;
    const auto& layoutCase = GetParam();

    juce::AudioProcessor::BusesLayout layout;
    // A disabled input is still added as a bus. JUCE compares the number of buses first, so
    // leaving it out would fail on the count and never reach the processor's own rule.
    layout.inputBuses.add (layoutCase.input);
    layout.outputBuses.add (layoutCase.output);

    EXPECT_EQ (processor.checkBusesLayoutSupported (layout), layoutCase.supported) << layoutCase.description;
}

// Equal input and output are not enough: 5.1 to 5.1 matches and is still refused. Mono and stereo
// are refused as soon as the two sides differ.
INSTANTIATE_TEST_SUITE_P (Layouts, BusLayouts, ::testing::Values (
    LayoutCase { "mono to mono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true },
    LayoutCase { "stereo to stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
    LayoutCase { "mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
    LayoutCase { "stereo to mono", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
    LayoutCase { "disabled input", juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false },
    LayoutCase { "5.1 to 5.1", juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false }));

//==============================================================================
TEST (State, BlockHoldsLengthSingleLineXmlAndTrailingZero)
{
    PellmoraAudioProcessor processor;
    // The block starts larger than the state and full of 0xAB, so bytes left over from before
    // would show up in the size and in the last byte.
    juce::MemoryBlock block (4096);
    block.fillWith (0xAB);   // whatever the block held before is replaced
    processor.getStateInformation (block);

    // The size is unsigned, so the subtraction of 9 below would wrap round to a huge number on a
    // shorter block.
    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const char*> (block.getData());
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The 9 bytes are 4 of magic, 4 of length and 1 closing zero; what remains is the text.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text starts after the 8-byte header and is read up to its zero byte, independently of
    // the length field.
    const juce::String text (juce::CharPointer_UTF8 (bytes + 8));
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters>"));
    EXPECT_TRUE (text.contains ("<PARAM id=\"gain\" value=\"4.0\"/>"));
}

TEST (State, RoundTripIntoASecondInstanceIsByteIdentical)
{
    PellmoraAudioProcessor source;
    // The changed values cover two choices, a knob and the switch, so that each kind of parameter
    // makes the trip.
    setPlainValue (source, "amp_model", 2.0f);
    setPlainValue (source, "treble", 8.25f);
    setPlainValue (source, "cab", 5.0f);
    setPlainValue (source, "bypass", 1.0f);

    juce::MemoryBlock saved;
    source.getStateInformation (saved);

    PellmoraAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());

    // Comparing the values first names the parameter that went wrong; the byte comparison below
    // can tell only that something differs.
    for (const auto& row : expectedParameters)
        EXPECT_FLOAT_EQ (plainValue (restored, row.id), plainValue (source, row.id)) << row.id;

    juce::MemoryBlock savedAgain;
    restored.getStateInformation (savedAgain);
    // Restoring and saving again must add, drop or reorder nothing, or a session would change just
    // by being opened.
    EXPECT_EQ (savedAgain, saved);
}

TEST (State, RootTagIsMatchedWithoutRegardToCase)
{
    PellmoraAudioProcessor processor;
    const auto block = stateBlockWithText (parametersXml ("<PARAM id=\"gain\" value=\"9.5\"/>", "parameters"));
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (plainValue (processor, "gain"), 9.5f);
}

TEST (State, LengthPastTheDataIsClampedToTheDataPresent)
{
    PellmoraAudioProcessor processor;
    auto block = stateBlockWithText (parametersXml ("<PARAM id=\"mid\" value=\"2.5\"/>"));
    // As a signed int this is 2147483392, still positive, so the case reaches the clamping and not
    // the rule for negative lengths.
    const juce::uint32 hugeLength = 0x7fffff00;
    // The length field sits at offset 4, right after the magic; the text and its closing zero stay
    // intact.
    std::memcpy (static_cast<char*> (block.getData()) + 4, &hugeLength, 4);

    processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (plainValue (processor, "mid"), 2.5f);
}

//==============================================================================
namespace
{
// One damaged or unusual block and the two values that must stand after restoring it. Both start
// away from their defaults, gain 4 and cab 1, so "left alone" and "reset to default" give
// different results.
struct MalformedCase
{
    const char* description;
    juce::MemoryBlock block;
    float expectedGain;   // "gain" starts at 6.0 before the restore
    float expectedCab;    // "cab" starts at 3 before the restore
};

void PrintTo (const MalformedCase& c, std::ostream* out) { *out << c.description; }

// Takes the block by value, so the shared validBlock stays unchanged for the other cases.
juce::MemoryBlock withLengthField (juce::MemoryBlock block, juce::int32 length)
{
    std::memcpy (static_cast<char*> (block.getData()) + 4, &length, 4);
    return block;
}

// Overwrites exactly four bytes, so the given magic must have at least four characters.
juce::MemoryBlock withMagic (juce::MemoryBlock block, const char* magic)
{
    std::memcpy (block.getData(), magic, 4);
    return block;
}

class MalformedState : public ::testing::TestWithParam<MalformedCase> {};
}

TEST_P (MalformedState, LeavesParametersAsTheRulesSayAndForcesCabinetSetUp)
{
    PellmoraAudioProcessor processor;
    // Both values are set before prepareToPlay, so that the cabinet set-up there already covers
    // cabinet 3 and a later request can come only from the restore.
    setPlainValue (processor, "gain", 6.0f);
    setPlainValue (processor, "cab", 3.0f);
    processor.prepareToPlay (48000.0, 64);   // set up for cabinet 3: a block asks for nothing

    const auto& malformed = GetParam();
    processor.setStateInformation (malformed.block.getData(), (int) malformed.block.getSize());

    EXPECT_FLOAT_EQ (plainValue (processor, "gain"), malformed.expectedGain) << malformed.description;
    EXPECT_FLOAT_EQ (plainValue (processor, "cab"), malformed.expectedCab) << malformed.description;
    // No case names bass, so it has to keep its 5.0 whether the block is accepted or ignored.
    EXPECT_FLOAT_EQ (plainValue (processor, "bass"), 5.0f) << malformed.description;

    // The cabinet is set up again, even when the state was ignored and it is still cabinet 3.
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
    EXPECT_EQ (processor.getRequestedCabinet(), (int) malformed.expectedCab) << malformed.description;
}

// Carries both gain and cab, with values unlike the starting ones: an accepted block gives 1.5 and
// 6, an ignored one leaves 6.0 and 3.
const auto validBlock = stateBlockWithText (parametersXml ("<PARAM id=\"gain\" value=\"1.5\"/><PARAM id=\"cab\" value=\"6\"/>"));

// The expected pairs show three rules. A block that is refused changes nothing: 6.0 and 3. In an
// accepted block, a parameter without an entry keeps its current value, as gain does in "no gain
// PARAM". An entry with a missing or unusable value sets the default: cab 1, gain 4. A length of
// 30 ends the text just after the opening quote of the encoding. The text with the zero byte is 64
// bytes long, and its length is given because counting would stop at 46. The closed reference
// &#x32; is the digit 2, giving 2.5.
INSTANTIATE_TEST_SUITE_P (Blocks, MalformedState, ::testing::Values (
    MalformedCase { "8 bytes", juce::MemoryBlock (validBlock.getData(), 8), 6.0f, 3.0f },
    MalformedCase { "wrong magic", withMagic (validBlock, "VC1!"), 6.0f, 3.0f },
    MalformedCase { "length 0", withLengthField (validBlock, 0), 6.0f, 3.0f },
    MalformedCase { "negative length", withLengthField (validBlock, -5), 6.0f, 3.0f },
    MalformedCase { "length cuts the XML short", withLengthField (validBlock, 30), 6.0f, 3.0f },
    MalformedCase { "unparsable XML", stateBlockWithText ("<Parameters><PARAM id="), 6.0f, 3.0f },
    // Found by fuzzing: JUCE's XML parser read past the end of the first and never finished the second.
    MalformedCase { "text is not UTF-8", stateBlockWithBytes ("<Parameters><PARAM id=\"\xeb\xeb"), 6.0f, 3.0f },
    // Found by fuzzing: JUCE's XML parser steps over the end of text that ends inside a
    // hexadecimal character reference.
    MalformedCase { "text ends inside a hexadecimal reference", stateBlockWithText ("<Parameters><PARAM id=\"gain\" value=\"1.5\"/>&#x4"), 6.0f, 3.0f },
    // JUCE's copy of the text ends at its first zero byte, whatever the length says.
    MalformedCase { "text ends inside a hexadecimal reference at a zero byte",
                    stateBlockWithBytes (std::string_view ("<Parameters><PARAM id=\"gain\" value=\"1.5\"/>&#x4\0<a/></Parameters>", 64)), 6.0f, 3.0f },
    // Found by an audit: JUCE expands an entity that names itself until the stack is gone.
    MalformedCase { "entity that names itself", stateBlockWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE Parameters [a a a a a a a a a a a a a a <!ENTITY e \"<a>&e;</a>\">]>\n<Parameters>&e;</Parameters>"), 6.0f, 3.0f },
    MalformedCase { "hexadecimal reference closed", stateBlockWithText (parametersXml ("<PARAM id=\"gain\" value=\"&#x32;.5\"/>")), 2.5f, 3.0f },
    MalformedCase { "elements nested 100000 deep", stateBlockWithText (parametersXml ("<PARAM id=\"gain\" value=\"1.5\"/>" + juce::String::repeatedString ("<a>", 100000))), 6.0f, 3.0f },
    MalformedCase { "processing instruction inside", stateBlockWithText (parametersXml ("<PARAM id=\"gain\" value=\"1.5\"/><?x?>a")), 6.0f, 3.0f },
    MalformedCase { "wrong root", stateBlockWithText (parametersXml ("<PARAM id=\"gain\" value=\"1.5\"/>", "Settings")), 6.0f, 3.0f },
    MalformedCase { "no gain PARAM", stateBlockWithText (parametersXml ("<PARAM id=\"cab\" value=\"6\"/>")), 6.0f, 6.0f },
    MalformedCase { "cab PARAM without value", stateBlockWithText (parametersXml ("<PARAM id=\"gain\" value=\"1.5\"/><PARAM id=\"cab\"/>")), 1.5f, 1.0f },
    MalformedCase { "gain is nan", stateBlockWithText (parametersXml ("<PARAM id=\"gain\" value=\"nan\"/><PARAM id=\"cab\" value=\"6\"/>")), 4.0f, 6.0f },
    MalformedCase { "gain is inf", stateBlockWithText (parametersXml ("<PARAM id=\"gain\" value=\"inf\"/>")), 4.0f, 3.0f },
    MalformedCase { "gain is -inf", stateBlockWithText (parametersXml ("<PARAM id=\"gain\" value=\"-inf\"/>")), 4.0f, 3.0f },
    // Found by fuzzing: JUCE's number parser overflowed an int on the exponent.
    MalformedCase { "exponent of ten digits", stateBlockWithText (parametersXml ("<PARAM id=\"gain\" value=\"1e5555555555\"/>")), 4.0f, 3.0f },
    MalformedCase { "small exponent still read", stateBlockWithText (parametersXml ("<PARAM id=\"gain\" value=\"25e-1\"/>")), 2.5f, 3.0f },
    MalformedCase { "valid block", validBlock, 1.5f, 6.0f }));

TEST (State, NonFiniteValueNeverReachesTheAudio)
{
    PellmoraAudioProcessor processor;
    const auto block = stateBlockWithText (parametersXml ("<PARAM id=\"volume\" value=\"nan\"/><PARAM id=\"gain\" value=\"inf\"/>"));
    // Restoring comes before prepareToPlay, so preparation already runs with whatever values the
    // restore let through.
    processor.setStateInformation (block.getData(), (int) block.getSize());

    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    // A sine at half scale on both channels gives the block a real signal to process instead of
    // silence.
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, std::sin ((float) i * 0.3f) * 0.5f);
    buffer.copyFrom (1, 0, buffer, 0, 0, 64);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
}
