#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>

#include <filesystem>

/** The bundle this build produced, or the one named by PELLMORA_VST3_BUNDLE (an installed copy). */
std::filesystem::path getBuiltBundle();

/** The plug-in binary this build produced, whatever PELLMORA_VST3_BUNDLE says. */
std::filesystem::path getBuiltBinary();

//==============================================================================
/** A VST3 bundle opened the way a DAW opens it: the binary inside the bundle is loaded, ModuleEntry
    gets its handle (InitDll is called on Windows), and GetPluginFactory hands out the factory. Closing runs the
    same steps backwards: the factory is released before ModuleExit, and the binary unloaded last.
*/
class BundleModule final
{
public:
    /** Throws std::runtime_error when the bundle cannot be opened. */
    explicit BundleModule (const std::filesystem::path& bundle);
    ~BundleModule();

    BundleModule (const BundleModule&) = delete;
    BundleModule& operator= (const BundleModule&) = delete;

    Steinberg::IPluginFactory& getFactory() const noexcept { return *factory; }

private:
    void close();

    void* handle = nullptr;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
};
