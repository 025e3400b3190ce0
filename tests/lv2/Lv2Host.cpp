/*
 * Plays the part of an LV2 host, so tests can load a bundle, run audio through its plug-in and
 * exchange atom messages with it. Lv2World finds the plug-in; Lv2Instance instantiates it,
 * connects its ports to buffers and reuses those for each block. One UridMap has to serve the
 * instance, its messages and its saved state, since a number means something only in the map that
 * gave it. After activate(), run() encodes pending changes and requests, and getSentValues()
 * decodes what that block sent back. The world and the map must outlive the instance, which keeps
 * references to both.
 */
#include "Lv2Host.h"

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

std::filesystem::path getLv2BundleUnderTest()
{
    if (const auto* installed = std::getenv ("PELLMORA_LV2_BUNDLE"))
        return installed;

    return PELLMORA_TEST_LV2_BUNDLE;
}

//==============================================================================
UridMap::UridMap()
{
    // The plug-in calls back through this pointer, so the map has to stay at the same address for
    // as long as an instance uses it.
    feature.handle = this;
    feature.map = [] (LV2_URID_Map_Handle handle, const char* uri)
    {
        return static_cast<UridMap*> (handle)->map (uri);
    };
}

LV2_URID UridMap::map (const std::string& uri)
{
    // emplace leaves an existing entry alone, so a known URI keeps its number. Entries are never
    // removed, which makes size + 1 always unused: the first URI gets 1, the second 2. LV2
    // reserves 0 for "no URID".
    return ids.emplace (uri, (LV2_URID) ids.size() + 1).first->second;
}

std::string UridMap::unmap (LV2_URID urid) const
{
    for (const auto& [uri, id] : ids)
        if (id == urid)
            return uri;

    return {};
}

//==============================================================================
namespace
{
using Node = std::unique_ptr<LilvNode, decltype (&lilv_node_free)>;

Node makeUri (LilvWorld* world, const std::string& uri)
{
    return { lilv_new_uri (world, uri.c_str()), &lilv_node_free };
}
}

Lv2World::Lv2World (const std::filesystem::path& bundle, const std::string& pluginUri)
    : world (lilv_world_new())
{
    // lilv wants the bundle as a file URI ending in a slash.
    const Node bundleUri { lilv_new_file_uri (world, nullptr, (bundle.string() + "/").c_str()), &lilv_node_free };
    lilv_world_load_bundle (world, bundleUri.get());

    const auto uri = makeUri (world, pluginUri);
    // The plug-in description belongs to the world and is valid only as long as the world is.
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri.get());

    if (plugin == nullptr)
    {
        lilv_world_free (world);
        throw std::runtime_error (bundle.string() + " does not describe " + pluginUri);
    }

    // lilv reads the plug-in's data files (dsp.ttl) only on demand; the parameter queries below
    // go to the world directly, so read them now.
    lilv_world_load_resource (world, uri.get());
}

Lv2World::~Lv2World()
{
    lilv_world_free (world);
}

std::vector<std::string> Lv2World::getObjects (const std::string& subject, const std::string& predicate) const
{
    const auto subjectNode = makeUri (world, subject);
    const auto predicateNode = makeUri (world, predicate);

    std::vector<std::string> result;
    // The null object is a wildcard. When nothing matches, the result stays empty.
    auto* nodes = lilv_world_find_nodes (world, subjectNode.get(), predicateNode.get(), nullptr);

    LILV_FOREACH (nodes, i, nodes)
    {
        const auto* node = lilv_nodes_get (nodes, i);
        // Literals lose their type here: a number in the data comes back as its text, for the
        // caller to parse.
        result.emplace_back (lilv_node_is_uri (node) ? lilv_node_as_uri (node) : lilv_node_as_string (node));
    }

    lilv_nodes_free (nodes);
    return result;
}

std::vector<std::pair<float, std::string>> Lv2World::getScalePoints (const std::string& parameter) const
{
    const auto subject = makeUri (world, parameter);
    const auto scalePoint = makeUri (world, LV2_CORE__scalePoint);
    const auto label = makeUri (world, "http://www.w3.org/2000/01/rdf-schema#label");
    const auto value = makeUri (world, "http://www.w3.org/1999/02/22-rdf-syntax-ns#value");

    std::vector<std::pair<float, std::string>> result;
    auto* points = lilv_world_find_nodes (world, subject.get(), scalePoint.get(), nullptr);

    LILV_FOREACH (nodes, i, points)
    {
        const auto* point = lilv_nodes_get (points, i);
        // A scale point is a node of its own that only leads to its label and value, so each one
        // takes two more queries. A point that lacks either is left out.
        const Node pointLabel { lilv_world_get (world, point, label.get(), nullptr), &lilv_node_free };
        const Node pointValue { lilv_world_get (world, point, value.get(), nullptr), &lilv_node_free };

        if (pointLabel != nullptr && pointValue != nullptr)
            result.emplace_back (lilv_node_as_float (pointValue.get()), lilv_node_as_string (pointLabel.get()));
    }

    lilv_nodes_free (points);
    // Pairs compare by value first and by label second, so the order does not depend on how lilv
    // lists the points.
    std::sort (result.begin(), result.end());
    return result;
}

//==============================================================================
Lv2Instance::Lv2Instance (const Lv2World& worldToUse, UridMap& uridMapToUse, double sampleRate)
    : world (worldToUse), uridMap (uridMapToUse)
{
    // The option points at the maxBlockLength member instead of holding its value, and the zeroed
    // entry ends the list.
    options = { { LV2_OPTIONS_INSTANCE, 0, uridMap.map (LV2_BUF_SIZE__maxBlockLength),
                  sizeof (maxBlockLength), uridMap.map (LV2_ATOM__Int), &maxBlockLength },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };

    mapFeature = { LV2_URID__map, uridMap.getFeatureData() };
    optionsFeature = { LV2_OPTIONS__options, options.data() };
    // This feature promises that no block exceeds the maximum length given in the options; run()
    // keeps the promise by refusing longer ones.
    boundedBlockFeature = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    // The list ends with a null pointer. It and the features it points to are members because
    // saveState() passes them to the plug-in again later.
    features = { &mapFeature, &optionsFeature, &boundedBlockFeature, nullptr };

    instance = lilv_plugin_instantiate (world.getPlugin(), sampleRate, features.data());

    if (instance == nullptr)
        throw std::runtime_error ("the plug-in refused to instantiate");

    // Both buffers get their final size before the ports are connected. Resizing one later could
    // move it and leave the plug-in with a stale pointer.
    atomIn.resize (4096);
    atomOut.resize (65536);

    auto* lilvWorld = world.getWorld();
    const auto audio = makeUri (lilvWorld, LV2_CORE__AudioPort);
    const auto atom = makeUri (lilvWorld, LV2_ATOM__AtomPort);
    const auto input = makeUri (lilvWorld, LV2_CORE__InputPort);

    for (uint32_t index = 0; index < lilv_plugin_get_num_ports (world.getPlugin()); ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (world.getPlugin(), index);
        const auto isInput = lilv_port_is_a (world.getPlugin(), port, input.get());
        const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (world.getPlugin(), port));

        // Audio and atom ports are recognised by their class, the remaining ones by symbol. An
        // unknown port throws, since LV2 wants ports connected to valid memory before the plug-in
        // runs.
        void* data = nullptr;

        if (lilv_port_is_a (world.getPlugin(), port, audio.get()))
        {
            auto& channels = isInput ? inputs : outputs;
            // Adding a channel may move the vectors already in the list, but not the samples they
            // own, so pointers connected earlier stay valid.
            channels.emplace_back ((size_t) maxBlockSize, 0.0f);
            data = channels.back().data();
        }
        else if (lilv_port_is_a (world.getPlugin(), port, atom.get()))
        {
            data = isInput ? atomIn.data() : atomOut.data();
        }
        else if (symbol == "latency")       data = &latency;
        else if (symbol == "freeWheeling")  data = &freeWheeling;
        else if (symbol == "enabled")       data = &enabled;
        else throw std::runtime_error ("unexpected port " + symbol);

        lilv_instance_connect_port (instance, index, data);
    }
}

Lv2Instance::~Lv2Instance()
{
    // LV2 requires an activated instance to be deactivated before it is freed.
    if (active)
        deactivate();

    lilv_instance_free (instance);
}

void Lv2Instance::activate()
{
    lilv_instance_activate (instance);
    active = true;
}

void Lv2Instance::deactivate()
{
    lilv_instance_deactivate (instance);
    active = false;
}

void Lv2Instance::writeParameterChanges (const std::vector<std::pair<std::string, float>>& changes)
{
    // The sequence is rebuilt for each block, even with nothing to send; otherwise the plug-in
    // would receive the previous block's messages again.
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, uridMap.getFeatureData());
    lv2_atom_forge_set_buffer (&forge, atomIn.data(), atomIn.size());

    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);

    for (const auto& [parameterUri, value] : changes)
    {
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &object, 0, uridMap.map (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, uridMap.map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, uridMap.map (parameterUri));
        lv2_atom_forge_key (&forge, uridMap.map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        // Until it is popped, whatever is written counts towards this object's size, so the next
        // event must not start earlier.
        lv2_atom_forge_pop (&forge, &object);
    }

    // Taking the list out empties it, so each request is sent once. The Gets follow the Sets at
    // the same frame, so a plug-in that handles events in order answers with the new values.
    for (const auto& parameterUri : std::exchange (valueRequests, {}))
    {
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &object, 0, uridMap.map (LV2_PATCH__Get));

        if (! parameterUri.empty())
        {
            lv2_atom_forge_key (&forge, uridMap.map (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, uridMap.map (parameterUri));
        }

        lv2_atom_forge_pop (&forge, &object);
    }

    lv2_atom_forge_pop (&forge, &sequence);
}

std::map<std::string, float> Lv2Instance::getSentValues() const
{
    std::map<std::string, float> values;
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*> (atomOut.data());

    // run() marks the buffer as a chunk beforehand, so any other type than a sequence means there
    // are no messages to read.
    if (sequence->atom.type != uridMap.map (LV2_ATOM__Sequence))
        return values;

    LV2_ATOM_SEQUENCE_FOREACH (sequence, event)
    {
        if (event->body.type != uridMap.map (LV2_ATOM__Object))
            continue;

        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);

        if (object->body.otype != uridMap.map (LV2_PATCH__Set))
            continue;

        // lv2_atom_object_get only fills in the keys it finds, so these start as null to show
        // which are absent. The 0 ends its argument list.
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get (object, uridMap.map (LV2_PATCH__property), &property,
                             uridMap.map (LV2_PATCH__value), &value, 0);

        // The types are checked before the casts, so a value that is not a float is ignored. If a
        // parameter is sent twice in a block, the later value wins.
        if (property != nullptr && property->type == uridMap.map (LV2_ATOM__URID)
            && value != nullptr && value->type == uridMap.map (LV2_ATOM__Float))
            values[uridMap.unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body)]
                = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
    }

    return values;
}

std::vector<std::vector<float>> Lv2Instance::run (const std::vector<std::vector<float>>& input,
                                                  const std::vector<std::pair<std::string, float>>& parameterChanges)
{
    // The first channel sets the block length, so callers pass at least one channel and equally
    // long ones.
    const auto numSamples = input.front().size();

    if (numSamples > (size_t) maxBlockSize || input.size() != inputs.size())
        throw std::runtime_error ("block does not fit the instance");

    for (size_t channel = 0; channel < inputs.size(); ++channel)
        std::copy (input[channel].begin(), input[channel].end(), inputs[channel].begin());

    writeParameterChanges (parameterChanges);

    // The plug-in may write messages up to the capacity the host announces in the atom's size.
    auto* out = reinterpret_cast<LV2_Atom*> (atomOut.data());
    // The plug-in replaces this header with that of its own sequence, so it has to be set again
    // before each run. The size leaves out the 8-byte header itself: 65536 - 8 = 65528.
    out->type = uridMap.map (LV2_ATOM__Chunk);
    out->size = (uint32_t) (atomOut.size() - sizeof (LV2_Atom));

    lilv_instance_run (instance, (uint32_t) numSamples);

    std::vector<std::vector<float>> result;

    // The buffers hold maxBlockSize samples, and what lies beyond this block is left over from
    // earlier ones: of 8192, a 512-sample block returns the first 512.
    for (const auto& channel : outputs)
        result.emplace_back (channel.begin(), channel.begin() + (std::ptrdiff_t) numSamples);

    return result;
}

//==============================================================================
Lv2State saveState (const Lv2World& world, UridMap& map, Lv2Instance& instance)
{
    // The parameters travel in the plug-in's own state, not as control ports, and the plug-in
    // writes no files: no port values and no folders to give.
    const auto noPortValue = [] (const char*, void*, uint32_t*, uint32_t*) -> const void* { return nullptr; };

    // The map has to be the one the instance was created with, because the plug-in names its keys
    // and types by those numbers.
    return { lilv_state_new_from_instance (world.getPlugin(), instance.get(), map.getFeatureData(), nullptr, nullptr,
                                           nullptr, nullptr, noPortValue, nullptr, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                           instance.getFeatures()),
             &lilv_state_free };
}
