# The Wine our Windows runs use, sourced by scripts/run-windows-tests.sh and
# tools/screenshot/windows-vst3-editor.sh: a 64-bit prefix of the build's own, and nothing Wine
# writes lands in the build machine's home.

# Points Wine at the prefix $1; what Wine keeps outside a prefix goes into the folder $2.
use_wine_prefix ()
{
    export WINEPREFIX="$1"
    export WINEARCH=win64
    export WINEDEBUG=-all
    # No Mono or Gecko: nothing here runs .NET or HTML, and the installers would ask on a display.
    # No menu builder: a Start-menu entry stays inside the prefix instead of becoming a launcher in
    # the build machine's own desktop menus.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # Wine still makes the desktop's menu and MIME folders, and the app's sound client its settings:
    # they go into the build tree, not the build machine's home.
    wine_home="$2"
    export XDG_CONFIG_HOME="$wine_home/config" XDG_DATA_HOME="$wine_home/data"
}

# Empties the prefix, for a run that starts with nothing installed and empty per-user folders
# (%APPDATA%\PELLMORA), as the Linux suite gets an empty $XDG_DATA_HOME. Wine's server must start
# with the display the run gets: one started without a display leaves DXGI without a factory, and
# JUCE then fails when a window closes. Our prefix's server (and only ours) is stopped here, so the
# run on the display starts it afresh.
empty_wine_prefix ()
{
    wineserver -k 2> /dev/null || true
    rm -rf "$WINEPREFIX" "$wine_home"
}

# Wine links the user's Documents, Desktop, Music and the like to the build machine's home; in our
# prefix they become folders of its own, so that a player's Documents written by a test stays
# inside the prefix. Run once the prefix is made.
keep_user_folders_in_prefix ()
{
    local link
    for link in "$WINEPREFIX/drive_c/users/"*/*; do
        if [ -L "$link" ]; then
            rm "$link"
            mkdir "$link"
        fi
    done
}
