#include "Lv2Host.h"

#include "Presets/FactoryPresets.h"

#include <lv2/presets/presets.h>
#include <lv2/state/state.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <regex>

namespace
{
const std::string pluginUri = PELLMORA_LV2_URI;
const std::string labelUri = "http://www.w3.org/2000/01/rdf-schema#label";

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

namespace
{
/** The text the plug-in stores as its state (the processor's state in JUCE's base-64 form),
    asked for through the plug-in's state interface as a host saving a session does. */
std::string savedStateText (UridMap& map, Lv2Instance& instance)
{
    struct Store
    {
        LV2_URID stateKey;
        std::string text;
    };

    Store store { map.map (pluginUri + ":StateString"), {} };
    const auto* stateInterface = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance.get(), LV2_STATE__interface));

    if (stateInterface == nullptr)
        return {};

    stateInterface->save (lilv_instance_get_handle (instance.get()),
                          [] (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t, uint32_t)
                          {
                              auto& into = *static_cast<Store*> (handle);

                              if (key == into.stateKey)
                                  into.text.assign (static_cast<const char*> (value), strnlen (static_cast<const char*> (value), size));

                              return LV2_STATE_SUCCESS;
                          },
                          &store, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, instance.getFeatures());
    return store.text;
}

/** JUCE's own base 64: "<number of bytes>.<characters>", each character six bits of the bytes
    from the lowest bit up. */
std::string decodeJuceBase64 (const std::string& text)
{
    static const std::string digits = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    const auto dot = text.find ('.');

    if (dot == std::string::npos)
        return {};

    std::string bytes (std::stoul (text.substr (0, dot)), '\0');
    size_t bit = 0;

    for (const auto character : text.substr (dot + 1))
    {
        const auto digit = digits.find (character);

        for (size_t i = 0; i < 6; ++i, ++bit)
            if (digit != std::string::npos && ((digit >> i) & 1) != 0 && bit / 8 < bytes.size())
                bytes[bit / 8] = (char) (bytes[bit / 8] | (1 << (bit % 8)));
    }

    return bytes;
}

/** The plain value of every parameter in the processor's state: an XML text after an 8-byte
    header, with a PARAM element for each. */
std::map<std::string, float> parameterValuesIn (const std::string& state)
{
    static const std::regex param { R"xml(<PARAM id="([a-z_]+)" value="([^"]+)"/>)xml" };
    std::map<std::string, float> values;

    for (std::sregex_iterator match (state.begin(), state.end(), param), end; match != end; ++match)
        values[(*match)[1].str()] = std::stof ((*match)[2].str());

    return values;
}
}

// Each preset is loaded the way a host loads it: lilv reads the preset's state from the bundle
// and restores it into an instance. The state the plug-in then stores must hold the table's
// eight values.
TEST (Lv2Presets, EachSetsTheEightValuesOfItsTableRow)
{
    const Lv2World world { getLv2BundleUnderTest(), pluginUri };
    UridMap map;
    const auto presets = findPresets (world);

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

        const auto values = parameterValuesIn (decodeJuceBase64 (savedStateText (map, loaded)));
        ASSERT_EQ (values.size(), 8u);

        for (const auto& [parameterID, plainValue] : getParameterValues (preset))
        {
            ASSERT_EQ (values.count (parameterID), 1u) << parameterID;
            EXPECT_NEAR (values.at (parameterID), plainValue, 1.0e-4f) << parameterID;
        }
    }
}
