/*
 * Acquires the library, the entry and the factory in that order. When a step fails, the
 * constructor itself undoes the earlier ones before throwing, because the destructor does not run
 * for an object whose constructor threw.
 */
#include "ClapModule.h"
#include "SharedLibrary.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

std::filesystem::path getBuiltClapFile()
{
    // A variable that is set but empty counts as unset.
    if (const auto* installed = std::getenv ("PELLMORA_CLAP_FILE"); installed != nullptr && *installed != 0)
        return installed;

    return PELLMORA_TEST_CLAP_FILE;
}

ClapModule::ClapModule (const std::filesystem::path& file)
{
    std::string error;
    handle = SharedLibrary::open (file, error);

    if (handle == nullptr)
        throw std::runtime_error ("cannot load " + file.string() + ": " + error);

    entry = static_cast<const ClapAbi::PluginEntry*> (SharedLibrary::find (handle, "clap_entry"));

    // The entry takes the path in UTF-8 on every platform.
    if (entry == nullptr || ! entry->init (reinterpret_cast<const char*> (file.u8string().c_str())))
    {
        // No deinit here: init was either not found or did not succeed.
        SharedLibrary::close (handle);
        throw std::runtime_error (file.string() + " has no clap_entry that initialises");
    }

    factory = static_cast<const ClapAbi::PluginFactory*> (entry->getFactory (ClapAbi::pluginFactoryId));

    if (factory == nullptr)
    {
        // init has succeeded by now, so deinit must balance it while the library is still loaded.
        entry->deinit();
        SharedLibrary::close (handle);
        throw std::runtime_error (file.string() + " offers no plug-in factory");
    }
}

ClapModule::~ClapModule()
{
    entry->deinit();
    SharedLibrary::close (handle);
}
