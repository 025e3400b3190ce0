#include "ClapModule.h"

#include <cstdlib>
#include <dlfcn.h>
#include <stdexcept>
#include <string>

std::filesystem::path getBuiltClapFile()
{
    if (const auto* installed = std::getenv ("PELLMORA_CLAP_FILE"); installed != nullptr && *installed != 0)
        return installed;

    return PELLMORA_TEST_CLAP_FILE;
}

ClapModule::ClapModule (const std::filesystem::path& file)
{
    handle = dlopen (file.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        throw std::runtime_error ("cannot load " + file.string() + ": " + dlerror());

    entry = static_cast<const ClapAbi::PluginEntry*> (dlsym (handle, "clap_entry"));

    if (entry == nullptr || ! entry->init (file.c_str()))
    {
        dlclose (handle);
        throw std::runtime_error (file.string() + " has no clap_entry that initialises");
    }

    factory = static_cast<const ClapAbi::PluginFactory*> (entry->getFactory (ClapAbi::pluginFactoryId));

    if (factory == nullptr)
    {
        entry->deinit();
        dlclose (handle);
        throw std::runtime_error (file.string() + " offers no plug-in factory");
    }
}

ClapModule::~ClapModule()
{
    entry->deinit();
    dlclose (handle);
}
