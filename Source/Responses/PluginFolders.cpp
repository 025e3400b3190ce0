#include "PluginFolders.h"

#include <dlfcn.h>

juce::File getDevelopmentFolder()
{
    return juce::File (PELLMORA_DEVELOPMENT_FOLDER);
}

juce::File getUserDataFolder()
{
   #if JUCE_MAC
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
               .getChildFile ("Application Support").getChildFile ("pellmora");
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

    Dl_info info {};

    if (dladdr (&moduleMarker, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == 0)
        return {};

    return getResourcesFolderForBinary (resolveLoadedBinary (juce::String::fromUTF8 (info.dli_fname)));
}
