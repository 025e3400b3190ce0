// A design is kept in the state as its numbers, and only while one is in use: a session that
// never had one saves the bytes it always did, and one that has carries its cabinet to any
// machine without a file. A damaged design restores mended, says so, and never stops the host.

#include "PluginProcessor.h"
#include "SavedStateBlocks.h"

#include "Responses/CabinetResponseLoader.h"

#include <gtest/gtest.h>

namespace
{
const CabinetDesign aDesign { 3, 1, 2, 3, 0.55, 7.5, 0.1 };

// A session that chose this cabinet (the 4x12 V30 unless told), with a design child of these attributes.
juce::MemoryBlock stateWithDesign (const juce::String& designAttributes, int sessionCab = 5)
{
    juce::XmlElement root ("Parameters");
    auto* cab = root.createNewChildElement ("PARAM");
    cab->setAttribute ("id", "cab");
    cab->setAttribute ("value", sessionCab);
    root.addChildElement (juce::parseXML ("<DESIGN " + designAttributes + "/>").release());

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);
    return block;
}
} // namespace

//==============================================================================
TEST (CabinetDesignState, IsWrittenAsItsNumbersOnlyWhileADesignIsInUse)
{
    PellmoraAudioProcessor processor;
    const auto withoutDesign = saveState (processor);

    processor.useCabinetDesign (aDesign);
    const auto withDesign = saveState (processor);
    EXPECT_TRUE (textOf (withDesign).contains ("<DESIGN cab=\"1\" speaker=\"3\" box=\"1\" amp=\"2\" mic=\"3\" place=\"0.55\" "
                                              "distance=\"7.5\" room=\"0.1\"/>")) << textOf (withDesign);

    PellmoraAudioProcessor restored;
    restored.setStateInformation (withDesign.getData(), (int) withDesign.getSize());
    ASSERT_TRUE (restored.getCabinetDesign().has_value());
    EXPECT_EQ (restored.getCabinetDesign()->cabIndex, 1);
    EXPECT_EQ (restored.getCabinetDesign()->design, aDesign);
    EXPECT_EQ (saveState (restored), withDesign);
    EXPECT_TRUE (restored.takeCabinetDesignNotice().isEmpty());

    restored.endCabinetDesign();
    EXPECT_EQ (saveState (restored), withoutDesign);

    // A session without a design ends the one that played.
    restored.useCabinetDesign (aDesign);
    restored.setStateInformation (withoutDesign.getData(), (int) withoutDesign.getSize());
    EXPECT_FALSE (restored.getCabinetDesign().has_value());
}

// Nothing but the numbers travels: restored where no response file exists, the design renders
// again and its cabinet plays through it from the first block.
TEST (CabinetDesignState, PlaysItsCabinetWhereNoFileIs)
{
    const auto block = stateWithDesign ("cab=\"7\" speaker=\"1\" box=\"3\" amp=\"0\" mic=\"2\" place=\"0.2\" distance=\"2\" room=\"0\"", 7);

    PellmoraAudioProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getSize());
    processor.prepareToPlay (48000.0, 256);   // the Studio IR has no file anywhere

    EXPECT_TRUE (processor.isImpulseResponseActive());
    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), CabinetResponseLoader::getDesignedResponsePath (7));
}

//==============================================================================
struct DamagedDesign
{
    const char* name;
    const char* attributes;
    int expectedCab;
    CabinetDesign expected;
    const char* wordsSay;   // nullptr: nothing was mended
};

void PrintTo (const DamagedDesign& d, std::ostream* out) { *out << d.name; }

const CabinetDesign defaults;

CabinetDesign with (double CabinetDesign::* field, double value)
{
    auto design = defaults;
    design.*field = value;
    return design;
}

CabinetDesign withPart (int CabinetDesign::* field, int value)
{
    auto design = defaults;
    design.*field = value;
    return design;
}


const DamagedDesign damagedDesigns[] {
    { "whole",            "cab=\"2\" speaker=\"0\" box=\"2\" amp=\"1\" mic=\"0\" place=\"0.4\" distance=\"3\" room=\"0.2\"", 2, defaults, nullptr },
    { "far_distance",     "cab=\"2\" speaker=\"0\" box=\"2\" amp=\"1\" mic=\"0\" place=\"0.4\" distance=\"45\" room=\"0.2\"", 2, with (&CabinetDesign::distanceCm, 30.0), "distance 45" },
    { "negative_place",   "cab=\"2\" speaker=\"0\" box=\"2\" amp=\"1\" mic=\"0\" place=\"-2\" distance=\"3\" room=\"0.2\"", 2, with (&CabinetDesign::place, 0.0), "place -2" },
    { "room_not_a_number", "cab=\"2\" speaker=\"0\" box=\"2\" amp=\"1\" mic=\"0\" place=\"0.4\" distance=\"3\" room=\"nan\"", 2, defaults, "room" },
    { "room_infinite",    "cab=\"2\" speaker=\"0\" box=\"2\" amp=\"1\" mic=\"0\" place=\"0.4\" distance=\"3\" room=\"1e999\"", 2, defaults, "room" },
    { "unknown_speaker",  "cab=\"2\" speaker=\"9\" box=\"2\" amp=\"1\" mic=\"0\" place=\"0.4\" distance=\"3\" room=\"0.2\"", 2, defaults, "speaker" },
    { "half_a_microphone", "cab=\"2\" speaker=\"0\" box=\"2\" amp=\"1\" mic=\"1.5\" place=\"0.4\" distance=\"3\" room=\"0.2\"", 2, defaults, "mic" },
    { "box_as_words",     "cab=\"2\" speaker=\"0\" box=\"big\" amp=\"3\" mic=\"0\" place=\"0.4\" distance=\"3\" room=\"0.2\"", 2, withPart (&CabinetDesign::amp, 3), "box" },
    { "no_such_cabinet",  "cab=\"12\" speaker=\"0\" box=\"2\" amp=\"1\" mic=\"0\" place=\"0.4\" distance=\"3\" room=\"0.2\"", 5, defaults, "cabinet" },
    { "nothing_at_all",   "", 5, defaults, "cabinet" },
};

class DamagedDesigns : public ::testing::TestWithParam<DamagedDesign> {};

TEST_P (DamagedDesigns, RestoreMendedAndSayWhat)
{
    const auto& damaged = GetParam();
    const auto block = stateWithDesign (damaged.attributes);

    PellmoraAudioProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getSize());

    const auto design = processor.getCabinetDesign();
    ASSERT_TRUE (design.has_value());
    EXPECT_EQ (design->cabIndex, damaged.expectedCab);
    EXPECT_EQ (design->design, damaged.expected);

    const auto words = processor.takeCabinetDesignNotice();

    if (damaged.wordsSay == nullptr)
        EXPECT_TRUE (words.isEmpty()) << words;
    else
        EXPECT_TRUE (words.contains (damaged.wordsSay)) << words;

    EXPECT_TRUE (processor.takeCabinetDesignNotice().isEmpty()) << "said once";

    // It plays, mended, as its cabinet.
    processor.apvts.getParameter ("cab")->setValueNotifyingHost (processor.apvts.getParameter ("cab")->convertTo0to1 ((float) damaged.expectedCab));
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), CabinetResponseLoader::getDesignedResponsePath (damaged.expectedCab));
}

INSTANTIATE_TEST_SUITE_P (EveryKindOfDamage, DamagedDesigns, ::testing::ValuesIn (damagedDesigns),
                          [] (const auto& damage) { return std::string (damage.param.name); });
