#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

/** The folders that a search for a file of ours may look in beyond the ones every search looks in. */
enum class OptionalFolder
{
    playersOwn,          // the player's own folder (getUserDataFolder), searched before every other
    besideApplication    // the folder of the application file that loaded us, and its Resources folder
};

/** A folder to look in, and whether it is the player's own: a file of the player's never ends
    a search, because the shipped file after it stays the fallback. */
struct SearchedFolder
{
    juce::File folder;
    bool isPlayersOwn;
};

/** The folders a search for a cabinet's response or a replacement picture looks in, nearest to
    the player and the developer first, in this order:
    the player's own folder (when asked for), the development folder, the working directory,
    the application file's folder and its Resources folder (when asked for), and last the
    resources folder of the plug-in or app this code was loaded from, when the loader can tell.
    Only paths are made: nothing on disk is read. */
juce::Array<SearchedFolder> getSearchedFolders (std::initializer_list<OptionalFolder> alsoSearched);
