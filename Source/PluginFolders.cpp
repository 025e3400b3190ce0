#include "PluginFolders.h"

#include <dlfcn.h>

juce::File getDevelopmentFolder()
{
    return juce::File (PELLMORA_DEVELOPMENT_FOLDER);
}

juce::File getOwnBundleResourcesFolder()
{
    // A host loads the plug-in from anywhere; the address of an object inside our own binary
    // tells the loader which file that is: <bundle>/Contents/<architecture>/PELLMORA.so
    static const char moduleMarker = 0;

    Dl_info info {};

    if (dladdr (&moduleMarker, &info) == 0 || info.dli_fname == nullptr)
        return {};

    return juce::File (juce::String::fromUTF8 (info.dli_fname))
               .getParentDirectory()
               .getParentDirectory()
               .getChildFile ("Resources");
}
