#include "ClassIds.h"
#include "HostParameters.h"
#include "MemoryStream.h"
#include "OpenedPlugin.h"
#include "PresetFile.h"
#include "VstStrings.h"

#include "Presets/FactoryPresets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

// The table's rows live in the global namespace, where the test printer looks for this.
void PrintTo (const FactoryPreset& preset, std::ostream* out) { *out << preset.name; }

namespace
{
namespace fs = std::filesystem;

/** The presets this build wrote, or those in PELLMORA_PRESET_FOLDER (an installed copy). */
fs::path getPresetFolder()
{
    if (const auto* installed = std::getenv ("PELLMORA_PRESET_FOLDER"))
        return installed;

    return PELLMORA_PRESET_FOLDER;
}

struct ExpectedValue
{
    const char* title;
    double normalised;
};

// What a host must read back after loading the preset, in the order the plug-in lists its
// parameters. Worked out from the table's plain values and the parameters' ranges (knobs 0 to
// 10, choices spread over 0 to 1), not from what the preset writer does.
std::vector<ExpectedValue> expectedValues (const FactoryPreset& preset)
{
    return { { "Amp Model", preset.ampModel / 2.0 },
             { "Bass",      preset.bass / 10.0 },
             { "Mid",       preset.mid / 10.0 },
             { "Treble",    preset.treble / 10.0 },
             { "Gain",      preset.gain / 10.0 },
             { "Cab",       preset.cab / 7.0 },
             { "Volume",    preset.volume / 10.0 },
             { "Bypass",    0.0 } };
}

std::string upperCase (std::string text)
{
    std::transform (text.begin(), text.end(), text.begin(), [] (unsigned char c) { return (char) std::toupper (c); });
    return text;
}

class FactoryPresetFile : public ::testing::TestWithParam<FactoryPreset>
{
};
}

//==============================================================================
TEST_P (FactoryPresetFile, LoadsIntoTheVst3PluginAndSetsExactlyItsRow)
{
    const auto& preset = GetParam();
    const auto file = readPresetFile (getPresetFolder() / (std::string (preset.name) + ".vstpreset"));

    EXPECT_EQ (upperCase (file.classId), toHex (vst2CompatibleClassId ("VST", "Plmr", "PELLMORA")))
        << "a host offers a preset only to the class it names";
    ASSERT_EQ (file.chunks.count ("Comp"), 1u);

    // A host loads a preset into a running instance whose parameters are anywhere: here all at
    // their top (every knob full, "Hi-Gain", "Studio IR", bypassed), a value each can hold.
    OpenedPlugin plugin;
    auto& controller = plugin.instance.getController();

    ParameterValues allAtTheirTop;
    allAtTheirTop.fill (1.0);
    setParameterValues (plugin.instance, allAtTheirTop);

    plugin.instance.restoreState (file.chunks.at ("Comp"));

    if (const auto controllerChunk = file.chunks.find ("Cont"); controllerChunk != file.chunks.end())
        controller.setState (Steinberg::owned (new MemoryStream (controllerChunk->second)));

    const auto expected = expectedValues (preset);

    for (Steinberg::int32 i = 0; i < (Steinberg::int32) expected.size(); ++i)
    {
        Steinberg::Vst::ParameterInfo info {};
        ASSERT_EQ (controller.getParameterInfo (i, info), Steinberg::kResultOk);
        ASSERT_EQ (toUtf8 (info.title), expected[(size_t) i].title);
        EXPECT_NEAR (controller.getParamNormalized (info.id), expected[(size_t) i].normalised, 1.0e-6) << info.id;
    }
}

INSTANTIATE_TEST_SUITE_P (Factory, FactoryPresetFile, ::testing::ValuesIn (factoryPresets),
                          [] (const auto& row)
                          {
                              std::string name;
                              for (const auto c : std::string (row.param.name))
                                  if (std::isalnum ((unsigned char) c))
                                      name += c;
                              return name;
                          });

TEST (FactoryPresetFolder, HoldsOneFilePerRowAndNothingElse)
{
    std::vector<std::string> found, expected;

    for (const auto& entry : fs::directory_iterator (getPresetFolder()))
        if (entry.path().filename().string().front() != '.')
            found.push_back (entry.path().filename().string());

    for (const auto& preset : factoryPresets)
        expected.push_back (std::string (preset.name) + ".vstpreset");

    std::sort (found.begin(), found.end());
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (found, expected);
}
