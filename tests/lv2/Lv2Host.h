#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/** The bundle this build produced, or the one named by PELLMORA_LV2_BUNDLE (an installed copy). */
std::filesystem::path getLv2BundleUnderTest();

//==============================================================================
/** The URID map a host shares with every plug-in it runs: each URI gets a number once. */
class UridMap final
{
public:
    UridMap();

    LV2_URID map (const std::string& uri);
    LV2_URID_Map* getFeatureData() noexcept { return &feature; }

    /** The URI of a number handed out before, or an empty string. */
    std::string unmap (LV2_URID urid) const;

private:
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map feature;
};

//==============================================================================
/** One lilv world that knows exactly one bundle, and the plug-in it describes. */
class Lv2World final
{
public:
    /** Throws std::runtime_error when the bundle does not describe the plug-in. */
    Lv2World (const std::filesystem::path& bundle, const std::string& pluginUri);
    ~Lv2World();

    Lv2World (const Lv2World&) = delete;
    Lv2World& operator= (const Lv2World&) = delete;

    LilvWorld* getWorld() const noexcept          { return world; }
    const LilvPlugin* getPlugin() const noexcept  { return plugin; }

    /** The objects of every statement "subject predicate ?" in the bundle's data, as strings. */
    std::vector<std::string> getObjects (const std::string& subject, const std::string& predicate) const;

    /** The named values a host offers for a parameter (lv2:scalePoint), sorted by value. */
    std::vector<std::pair<float, std::string>> getScalePoints (const std::string& parameter) const;

private:
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
};

//==============================================================================
/** A running instance with every port connected, fed as a host feeds it: stereo audio in and
    out, an atom sequence of parameter changes in, room for its messages out. */
class Lv2Instance final
{
public:
    static constexpr int maxBlockSize = 8192;

    Lv2Instance (const Lv2World& world, UridMap& uridMap, double sampleRate);
    ~Lv2Instance();

    Lv2Instance (const Lv2Instance&) = delete;
    Lv2Instance& operator= (const Lv2Instance&) = delete;

    void activate();
    void deactivate();

    /** Runs one block; the parameter changes reach the plug-in at its first sample as patch:Set
        messages (parameter URI, plain value). Returns both output channels. */
    std::vector<std::vector<float>> run (const std::vector<std::vector<float>>& input,
                                         const std::vector<std::pair<std::string, float>>& parameterChanges = {});

    /** Asks, with the next block, for a parameter's value with a patch:Get, as a host's generic
        parameter view does; an empty URI asks for every value. */
    void askForValue (const std::string& parameterUri = {})   { valueRequests.push_back (parameterUri); }

    /** The values the plug-in sent in the last block: a patch:Set's parameter URI and value. */
    std::map<std::string, float> getSentValues() const;

    /** Tells the plug-in whether the host renders faster than real time (lv2:freeWheeling). */
    void setFreeWheeling (bool isFreeWheeling) noexcept  { freeWheeling = isFreeWheeling ? 1.0f : 0.0f; }

    LilvInstance* get() const noexcept              { return instance; }
    const LV2_Feature* const* getFeatures() const   { return features.data(); }

private:
    void writeParameterChanges (const std::vector<std::pair<std::string, float>>& changes);

    const Lv2World& world;
    UridMap& uridMap;

    std::int32_t maxBlockLength = maxBlockSize;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature, optionsFeature, boundedBlockFeature;
    std::vector<const LV2_Feature*> features;

    LilvInstance* instance = nullptr;
    bool active = false;

    std::vector<std::vector<float>> inputs, outputs;
    std::vector<std::uint8_t> atomIn, atomOut;
    std::vector<std::string> valueRequests;
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
};

//==============================================================================
using Lv2State = std::unique_ptr<LilvState, decltype (&lilv_state_free)>;

/** The state a host saves for a session: what the instance stores through the state interface. */
Lv2State saveState (const Lv2World& world, UridMap& map, Lv2Instance& instance);
