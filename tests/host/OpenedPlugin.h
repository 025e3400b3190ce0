#pragma once

#include "BundleModule.h"
#include "HostApplication.h"
#include "PluginInstance.h"

/** A bundle opened in our host with one instance of its plug-in; torn down in reverse order. */
struct OpenedPlugin
{
    explicit OpenedPlugin (const std::filesystem::path& bundle = getBuiltBundle())
        : module (bundle)
    {
    }

    BundleModule module;
    Steinberg::IPtr<HostApplication> host = Steinberg::owned (new HostApplication());
    PluginInstance instance { module.getFactory(), *host };
};
