#include "PluginFolders.h"

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
 #include <vector>
#else
 #include <dlfcn.h>
#endif

juce::File getDevelopmentFolder()
{
   #if JUCE_WINDOWS
    // The Windows build is made on another machine and has none: the working directory, which
    // is searched anyway, stands in, so no folder of the build machine is ever looked at.
    if (juce::String (PELLMORA_DEVELOPMENT_FOLDER).isEmpty())
        return juce::File::getCurrentWorkingDirectory();
   #endif

    return juce::File (PELLMORA_DEVELOPMENT_FOLDER);
}

juce::File getUserDataFolder()
{
   #if JUCE_MAC
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
               .getChildFile ("Application Support").getChildFile ("pellmora");
   #elif JUCE_WINDOWS
    // %APPDATA%, the roaming folder Windows programs keep their user's files in.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("PELLMORA");
   #else
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

    // The base-directory rule: a relative path in the variable is invalid and must be ignored.
    const auto base = juce::File::isAbsolutePath (dataHome)
                        ? juce::File (dataHome)
                        : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");

    return base.getChildFile ("pellmora");
   #endif
}

juce::File getResourcesFolderForBinary (const juce::File& binary)
{
    const auto folder = binary.getParentDirectory();

    if (folder.getParentDirectory().getFileName() == "Contents")
        return folder.getSiblingFile ("Resources");

    if (binary.hasFileExtension ("so;dylib"))
        return folder.getChildFile ("Resources");

    // A CLAP is one file among other plug-ins' files: its resources get a folder named after it,
    // unless it was installed with the package, whose responses live in <prefix>/share/pellmora.
    if (binary.hasFileExtension ("clap"))
    {
        if (folder.getFileName() == "clap" && folder.getParentDirectory().getFileName() == "lib")
            return folder.getParentDirectory().getSiblingFile ("share").getChildFile ("pellmora");

        return binary.getSiblingFile (binary.getFileNameWithoutExtension());
    }

    if (folder.getFileName() == "bin")
        return folder.getSiblingFile ("share").getChildFile ("pellmora");

    return folder.getChildFile ("Resources");
}

// The loader names the main program by the argv[0] it was started with; a bare name means the
// shell found it on the PATH, and only the kernel still knows which file that was. A program
// started through a link (the per-user install links ~/.local/bin/pellmora to the app beside its
// own responses) keeps its resources beside the file the link points at.
juce::File resolveLoadedBinary (const juce::String& path)
{
    if (juce::File::isAbsolutePath (path))
        return juce::File (path).getLinkedTarget();

   #if JUCE_LINUX
    if (! path.containsChar ('/'))
        return juce::File ("/proc/self/exe").getLinkedTarget();
   #endif

    return juce::File::getCurrentWorkingDirectory().getChildFile (path).getLinkedTarget();
}

juce::File getOwnBundleResourcesFolder()
{
    // A host loads the plug-in from anywhere; the address of an object inside our own binary
    // tells the loader which file that is.
    static const char moduleMarker = 0;

   #if JUCE_WINDOWS
    HMODULE module = nullptr;

    if (! GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR> (&moduleMarker), &module))
        return {};

    // Long paths are rare but legal; the buffer grows until the name fits.
    std::vector<wchar_t> name (MAX_PATH);

    for (;;)
    {
        const auto length = GetModuleFileNameW (module, name.data(), (DWORD) name.size());

        if (length == 0)
            return {};

        if (length < name.size())
            return getResourcesFolderForBinary (juce::File (juce::String (name.data(), (size_t) length)));

        name.resize (name.size() * 2);
    }
   #else
    Dl_info info {};

    if (dladdr (&moduleMarker, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == 0)
        return {};

    return getResourcesFolderForBinary (resolveLoadedBinary (juce::String::fromUTF8 (info.dli_fname)));
   #endif
}
