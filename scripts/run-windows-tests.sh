#!/usr/bin/env bash
# Builds the Windows plug-ins with their host tests and the installer (scripts/build-windows.sh
# --with-tests) and tests them under Wine, in a fresh Wine prefix of the build's own, on a virtual
# display: the installer installs silently over an older version, puts every file where its
# hosts look and starts the app from the Start menu; our VST3 and CLAP hosts built for Windows
# test the installed copies; the silent uninstall removes it all but the player's own files; an
# install into a folder of the player's, twice, and its uninstall keep what that folder held; a
# reinstall through the installer's pages with a part unticked removes that part, as its page says.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-windows"
tests="$build/plugins/tests/windows"

source "$root/tests/windows/wine-prefix.sh"
use_wine_prefix "$build/wine" "$build/wine-home"

# The tests themselves, on the virtual display this script started (below).
if [ "${1:-}" = "--on-display" ]; then
    source "$root/tests/standalone/app-window.sh"
    source "$root/tests/windows/installer-steps.sh"
    wineboot --init > /dev/null 2>&1
    keep_user_folders_in_prefix

    install_over_an_older_copy
    check_installed_files
    check_apps_entry
    start_app_from_start_menu

    status=0
    export PELLMORA_VST3_BUNDLE="$installed_vst3_windows" PELLMORA_CLAP_FILE="$installed_clap_windows"
    (cd "$tests" && PELLMORA_EDITOR_PICTURE="$(winepath -w "$build/vst3-editor-wine.bmp")" \
                    wine ./PellmoraWindowsHostTests.exe) || status=1
    (cd "$tests" && wine ./PellmoraWindowsClapTests.exe) || status=1
    wineserver -w

    uninstall_keeping_the_players_files || status=1
    install_into_a_players_folder || status=1
    reinstall_with_a_part_unticked || status=1
    exit $status
fi

"$root/scripts/build-windows.sh" --with-tests

# What the build wrote, for the run on the display: the version is the one CMake configured.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/plugins/CMakeCache.txt")"
export version installer="$build/pellmora-$version-windows-x64-setup.exe" stage="$build/zip/pellmora-$version-windows-x64"
export window_texts="$tests/PellmoraWindowTexts.exe"

# The older version the installer replaces: 0.0.9, made from this version's files with one more in
# each plug-in's and the app's folder, which only 0.0.9 knows by name.
older="$build/older"
export older_installer="$older/pellmora-0.0.9-windows-x64-setup.exe"
rm -rf "$older"
mkdir -p "$older"
cp -R "$stage" "$older/stage"
for folder in "VST3/PELLMORA.vst3/Contents/Resources" "CLAP/PELLMORA/ir sounds" "App/Resources/ir sounds"; do
    echo "left by 0.0.9" > "$older/stage/$folder/Left by 0.0.9.wav"
done
"$root/packaging/windows/write-file-lists.sh" "$older/stage" > "$older/files.nsh"
makensis -V1 -DVERSION=0.0.9 -DSTAGE="$older/stage" -DFILE_LIST="$older/files.nsh" -DOUTFILE="$older_installer" \
         "$root/packaging/windows/pellmora.nsi"

# A host sees the format's entry points and nothing else: no FFTW, JUCE or runtime symbol.
check_exports ()
{
    local exported
    exported="$(x86_64-w64-mingw32-objdump -p "$1" | awk '/\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
                                                         table && NF == 0 { table = 0; done = 1 }
                                                         done { next }
                                                         table { print $NF }' | LC_ALL=C sort | tr '\n' ' ')"

    if [ "$exported" != "$2 " ]; then
        echo "$1 exports: $exported(expected: $2)" >&2
        return 1
    fi

    echo "$(basename "$1") exports only: $exported"
}

artefacts="$build/plugins/Pellmora_artefacts/Release"
check_exports "$artefacts/VST3/PELLMORA.vst3/Contents/x86_64-win/PELLMORA.vst3" "ExitDll GetPluginFactory InitDll"
check_exports "$artefacts/CLAP/PELLMORA.clap" "clap_entry"

# Every run starts with a fresh prefix: nothing installed.
empty_wine_prefix
xvfb-run -a -s "-screen 0 1600x2100x24" "$0" --on-display
