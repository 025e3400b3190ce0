#pragma once

#include <juce_core/juce_core.h>

/** The fixed folder chosen at build time that is searched first for "ir sounds" and pictures. */
juce::File getDevelopmentFolder();

/** The player's own folder for this plug-in and app, searched before every other: on Linux
    $XDG_DATA_HOME/pellmora, or ~/.local/share/pellmora when that is not set to an absolute path
    (the XDG base-directory rule); ~/Library/Application Support/pellmora on macOS;
    %APPDATA%\PELLMORA on Windows. Nothing on
    disk is read or created. */
juce::File getUserDataFolder();

/** Where the binary holding this code keeps its resources, for each way it is built:
    - VST3 (and any macOS bundle): <bundle>/Contents/<architecture>/<binary> → <bundle>/Contents/Resources
      (x86_64-linux/PELLMORA.so, x86_64-win/PELLMORA.vst3)
    - LV2: <bundle>.lv2/<binary>.so → <bundle>.lv2/Resources
    - CLAP: <folder>/PELLMORA.clap → <folder>/PELLMORA; installed as <prefix>/lib/clap/PELLMORA.clap
      → <prefix>/share/pellmora
    - standalone app installed as <prefix>/bin/<program> → <prefix>/share/pellmora
    - standalone app anywhere else (the build tree): Resources beside the program
    Only the path is looked at; nothing on disk is read. */
juce::File getResourcesFolderForBinary (const juce::File& binary);

/** The file the dynamic loader names by this path: a bare program name is the running
    program, a relative path is taken from the working directory, and a link is followed. */
juce::File resolveLoadedBinary (const juce::String& loaderPath);

/** The resources folder of the plug-in or app this code was loaded from, found through the
    dynamic loader; an empty file when the loader cannot tell where this code lives. */
juce::File getOwnBundleResourcesFolder();
