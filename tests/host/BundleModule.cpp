/*
 * Loads a VST3 bundle's shared library the way a host does and keeps its plug-in factory for as
 * long as the object lives. The constructor opens the binary, calls the module's entry function,
 * then asks for the factory; close() undoes this in reverse. A step that fails closes what was
 * opened and ends in std::runtime_error.
 */
#include "BundleModule.h"
#include "SharedLibrary.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace
{
// Linux hosts hand the module its own handle; Windows hosts call InitDll and ExitDll instead.
#ifdef _WIN32
using ModuleEntryFunction = bool (*)();
using ModuleExitFunction = bool (*)();
constexpr const char* moduleEntryName = "InitDll";
constexpr const char* moduleExitName = "ExitDll";

bool enterModule (ModuleEntryFunction entry, void*)        { return entry(); }
#else
using ModuleEntryFunction = bool (*) (void*);
using ModuleExitFunction = bool (*)();
constexpr const char* moduleEntryName = "ModuleEntry";
constexpr const char* moduleExitName = "ModuleExit";

bool enterModule (ModuleEntryFunction entry, void* handle) { return entry (handle); }
#endif

template <typename Function>
Function findExportedFunction (void* handle, const char* name)
{
    return reinterpret_cast<Function> (SharedLibrary::find (handle, name));
}

const std::filesystem::path builtBinary { PELLMORA_TEST_PLUGIN_BINARY };
// From Name.vst3/Contents/x86_64-linux/Name.so, the three steps up give x86_64-linux, Contents and
// Name.vst3.
const auto builtBundle = builtBinary.parent_path().parent_path().parent_path();

// Where the binary sits inside a bundle (Contents/x86_64-linux/<name>.so, Contents/x86_64-win/<name>.vst3), taken from the
// binary the build made, so the host never has to spell the architecture itself.
std::filesystem::path getBinaryInside (const std::filesystem::path& bundle)
{
    return bundle / builtBinary.lexically_relative (builtBundle);
}
}

std::filesystem::path getBuiltBundle()
{
    // When the variable is set, its path replaces the build's bundle; getBuiltBinary() does not
    // follow it and still names the build's own binary.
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
    std::string error;
    handle = SharedLibrary::open (binary, error);

    if (handle == nullptr)
        throw std::runtime_error ("cannot load " + binary.string() + ": " + error);

    const auto moduleEntry = findExportedFunction<ModuleEntryFunction> (handle, moduleEntryName);
    const auto getPluginFactory = findExportedFunction<GetFactoryProc> (handle, "GetPluginFactory");

    // The order matters: the entry function is called only once both functions are found, and a
    // module that was not entered is closed without calling its exit function.
    if (moduleEntry == nullptr || getPluginFactory == nullptr || ! enterModule (moduleEntry, handle))
    {
        SharedLibrary::close (handle);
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

// The factory's code lives in the library, so it must be released before the exit call and the
// unloading. The constructor calls this too, as no destructor runs for an object whose constructor
// threw.
void BundleModule::close()
{
    factory = nullptr;

    if (const auto moduleExit = findExportedFunction<ModuleExitFunction> (handle, moduleExitName))
        moduleExit();

    SharedLibrary::close (handle);
}
