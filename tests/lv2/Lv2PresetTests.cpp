#include "FactoryPresets.h"
#include "Lv2Host.h"

#include <lv2/presets/presets.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
const std::string pluginUri = PELLMORA_LV2_URI;
const std::string labelUri = "http://www.w3.org/2000/01/rdf-schema#label";

std::string parameterUri (const char* id) { return pluginUri + ":" + id; }

/** Every preset the bundle offers for the plug-in, by its label, as a host lists them. */
std::multimap<std::string, std::string> findPresets (const Lv2World& world)
{
    auto* presetClass = lilv_new_uri (world.getWorld(), LV2_PRESETS__Preset);
    auto* presets = lilv_plugin_get_related (world.getPlugin(), presetClass);

    std::multimap<std::string, std::string> byLabel;

    LILV_FOREACH (nodes, i, presets)
    {
        const auto* preset = lilv_nodes_get (presets, i);
        lilv_world_load_resource (world.getWorld(), preset);
        const auto labels = world.getObjects (lilv_node_as_uri (preset), labelUri);
        byLabel.emplace (labels.size() == 1 ? labels.front() : std::string(), lilv_node_as_uri (preset));
    }

    lilv_nodes_free (presets);
    lilv_node_free (presetClass);
    return byLabel;
}

std::vector<std::pair<std::string, float>> tableValuesOf (const FactoryPreset& preset)
{
    std::vector<std::pair<std::string, float>> values;

    for (const auto& [parameterID, plainValue] : getParameterValues (preset))
        values.emplace_back (parameterUri (parameterID), plainValue);

    return values;
}
}

TEST (Lv2Presets, AreTheNineFactoryPresetsByNameAndNothingElse)
{
    const Lv2World world { getLv2BundleUnderTest(), pluginUri };

    std::vector<std::string> labels;
    for (const auto& [label, uri] : findPresets (world))
        labels.push_back (label);

    std::vector<std::string> expected;
    for (const auto& preset : factoryPresets)
        expected.emplace_back (preset.name);

    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (labels, expected);
}

// Each preset is loaded the way a host loads it (lilv reads the preset's state from the bundle
// and restores it into a running instance); the state the instance then saves must be the one
// of an instance whose eight parameters a host set to the table's values.
TEST (Lv2Presets, EachSetsTheEightValuesOfItsTableRow)
{
    const Lv2World world { getLv2BundleUnderTest(), pluginUri };
    UridMap map;
    const auto presets = findPresets (world);

    Lv2Instance untouched { world, map, 48000.0 };
    const auto defaultState = saveState (world, map, untouched);
    ASSERT_NE (defaultState, nullptr);

    for (const auto& preset : factoryPresets)
    {
        SCOPED_TRACE (preset.name);
        const auto found = presets.find (preset.name);
        ASSERT_NE (found, presets.end());

        auto* presetNode = lilv_new_uri (world.getWorld(), found->second.c_str());
        const Lv2State presetState { lilv_state_new_from_world (world.getWorld(), map.getFeatureData(), presetNode), &lilv_state_free };
        lilv_node_free (presetNode);
        ASSERT_NE (presetState, nullptr);

        Lv2Instance loaded { world, map, 48000.0 };
        lilv_state_restore (presetState.get(), loaded.get(), nullptr, nullptr, 0, loaded.getFeatures());

        Lv2Instance setByHost { world, map, 48000.0 };
        setByHost.activate();
        setByHost.run ({ std::vector<float> (64), std::vector<float> (64) }, tableValuesOf (preset));

        const auto loadedState = saveState (world, map, loaded);
        const auto hostState = saveState (world, map, setByHost);
        ASSERT_NE (loadedState, nullptr);
        ASSERT_NE (hostState, nullptr);
        EXPECT_TRUE (lilv_state_equals (loadedState.get(), hostState.get()));
        EXPECT_FALSE (lilv_state_equals (loadedState.get(), defaultState.get()));
    }
}
