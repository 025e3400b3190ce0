#include "BundleModule.h"

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace
{
using ModuleEntryFunction = bool (*) (void*);
using ModuleExitFunction = bool (*)();

template <typename Function>
Function findExportedFunction (void* handle, const char* name)
{
    return reinterpret_cast<Function> (dlsym (handle, name));
}

const std::filesystem::path builtBinary { PELLMORA_TEST_PLUGIN_BINARY };
const auto builtBundle = builtBinary.parent_path().parent_path().parent_path();

// Where the binary sits inside a bundle (Contents/<architecture>-linux/<name>.so), taken from the
// binary the build made, so the host never has to spell the architecture itself.
std::filesystem::path getBinaryInside (const std::filesystem::path& bundle)
{
    return bundle / builtBinary.lexically_relative (builtBundle);
}
}

std::filesystem::path getBuiltBundle()
{
    if (const auto* installed = std::getenv ("PELLMORA_VST3_BUNDLE"))
        return installed;

    return builtBundle;
}

std::filesystem::path getBuiltBinary()
{
    return builtBinary;
}

//==============================================================================
BundleModule::BundleModule (const std::filesystem::path& bundle)
{
    const auto binary = getBinaryInside (bundle);
    handle = dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        throw std::runtime_error ("cannot load " + binary.string() + ": " + dlerror());

    const auto moduleEntry = findExportedFunction<ModuleEntryFunction> (handle, "ModuleEntry");
    const auto getPluginFactory = findExportedFunction<GetFactoryProc> (handle, "GetPluginFactory");

    if (moduleEntry == nullptr || getPluginFactory == nullptr || ! moduleEntry (handle))
    {
        dlclose (handle);
        throw std::runtime_error (binary.string() + " is not a VST3 module that starts");
    }

    factory = Steinberg::owned (getPluginFactory());

    if (factory == nullptr)
    {
        close();
        throw std::runtime_error (binary.string() + " hands out no factory");
    }
}

BundleModule::~BundleModule()
{
    close();
}

void BundleModule::close()
{
    factory = nullptr;

    if (const auto moduleExit = findExportedFunction<ModuleExitFunction> (handle, "ModuleExit"))
        moduleExit();

    dlclose (handle);
}
