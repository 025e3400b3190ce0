#!/usr/bin/env bash
# Builds the Windows plug-ins with their host tests (scripts/build-windows.sh --with-tests) and runs
# the tests under Wine, in a Wine prefix of the build's own, on a virtual display.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-windows"
tests="$build/plugins/tests/windows"

export WINEPREFIX="$build/wine"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko: nothing here runs .NET or HTML, and the installers would ask on a display.
export WINEDLLOVERRIDES="mscoree,mshtml="

# The tests themselves, on the virtual display this script started (below).
if [ "${1:-}" = "--on-display" ]; then
    wineboot --init > /dev/null 2>&1

    status=0
    (cd "$tests" && wine ./PellmoraWindowsHostTests.exe) || status=1
    (cd "$tests" && wine ./PellmoraWindowsClapTests.exe) || status=1
    wineserver -w
    exit $status
fi

"$root/scripts/build-windows.sh" --with-tests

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


# Wine's server must start with the display the tests get: one started without a display leaves
# DXGI without a factory, and JUCE then fails when a window closes. Our prefix's server (and only
# ours) is stopped first, so the run below starts it afresh.
wineserver -k 2> /dev/null || true

# Every run starts with an empty per-user responses folder (%APPDATA%\PELLMORA), as the Linux
# suite gets an empty $XDG_DATA_HOME.
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/PELLMORA

xvfb-run -a -s "-screen 0 1600x2100x24" "$0" --on-display
