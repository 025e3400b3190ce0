#!/usr/bin/env bash
# Photographs the Windows VST3 editor as a Windows host shows it, under Wine: docs/windows-vst3-editor-wine.png,
# the faceplate alone (cropped to the plug-in's window inside the host's window), WIDTH pixels wide
# (727 unless told), with every control at its default and the cabinet "2x12 Blue" in its box.
#   tools/screenshot/windows-vst3-editor.sh [WIDTH]
# It cross-builds the Windows plug-in and test programs (scripts/build-windows.sh --with-tests), then
# runs our Windows VST3 host's editor test in a fresh Wine prefix of its own on a virtual display.
# The test opens, sizes and drags the editor as it always does, then sets it to WIDTH, moves the
# pointer off it and has the whole window drawn afresh (under Wine 8 a JUCE window draws only what
# Windows asks for: see the README's Windows section), and holds it open while the display is
# photographed. Needs what scripts/build-windows.sh installs and ImageMagick's import
# (scripts/install-deps.sh --with-generators).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build-windows"
tests="$build/plugins/tests/windows"
picture="$root/docs/windows-vst3-editor-wine.png"

source "$root/tests/windows/wine-prefix.sh"
use_wine_prefix "$build/wine-screenshot" "$build/wine-screenshot-home"

# On the virtual display started below.
if [ "${1:-}" = "--on-display" ]; then
    width="$2"
    wineboot --init > /dev/null 2>&1

    # The test and this script meet in a folder: the test says there where the editor is once it
    # is drawn, and waits until the picture is taken.
    meeting="$(mktemp -d)"
    trap 'rm -rf "$meeting"' EXIT
    (cd "$tests" && PELLMORA_EDITOR_SCREENSHOT_FOLDER="$(winepath -w "$meeting")" PELLMORA_EDITOR_SCREENSHOT_WIDTH="$width" \
                    wine ./PellmoraWindowsHostTests.exe --gtest_filter='Vst3Win32Editor.*' > "$meeting/output.txt" 2>&1) &
    pid=$!

    until [ -f "$meeting/editor-geometry" ]; do
        kill -0 "$pid" 2> /dev/null || { cat "$meeting/output.txt" >&2; echo "the editor test ended before showing the editor" >&2; exit 1; }
        sleep 0.2
    done

    # Without the PNG's time stamps, the same picture makes the same file.
    import -window root -crop "$(cat "$meeting/editor-geometry")" +repage -define png:exclude-chunks=date,time "$picture"
    touch "$meeting/taken"
    wait "$pid" || { cat "$meeting/output.txt" >&2; echo "the editor test failed" >&2; exit 1; }
    wineserver -w
    echo "wrote docs/windows-vst3-editor-wine.png ($(cat "$meeting/editor-geometry"))"
    exit 0
fi

"$root/scripts/build-windows.sh" --with-tests
empty_wine_prefix
xvfb-run -a -s "-screen 0 1600x2100x24" "$0" --on-display "${1:-727}"
