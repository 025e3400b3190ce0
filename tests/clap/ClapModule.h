#pragma once

#include "Clap/ClapInterface.h"

#include <filesystem>

/** The .clap this build produced, or the one named by PELLMORA_CLAP_FILE (an installed copy). */
std::filesystem::path getBuiltClapFile();

//==============================================================================
/** A .clap opened the way a host opens it: the file is loaded, clap_entry is looked up and
    initialised with the file's path, and the plug-in factory is asked for. Closing runs the
    entry's deinit before the file is unloaded. Throws std::runtime_error when any step fails.
*/
class ClapModule final
{
public:
    explicit ClapModule (const std::filesystem::path& file = getBuiltClapFile());
    ~ClapModule();

    ClapModule (const ClapModule&) = delete;
    ClapModule& operator= (const ClapModule&) = delete;

    const ClapAbi::PluginEntry& getEntry() const noexcept            { return *entry; }
    const ClapAbi::PluginFactory& getFactory() const noexcept        { return *factory; }

private:
    void* handle = nullptr;
    const ClapAbi::PluginEntry* entry = nullptr;
    const ClapAbi::PluginFactory* factory = nullptr;
};
