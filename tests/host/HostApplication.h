#pragma once

#include "HostObject.h"

#include <pluginterfaces/vst/ivsthostapplication.h>

/** The host context handed to the plug-in's objects: a name and nothing to create. */
class HostApplication final : public HostObject<Steinberg::Vst::IHostApplication>
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID classId, Steinberg::TUID interfaceId, void** object) override;
};
