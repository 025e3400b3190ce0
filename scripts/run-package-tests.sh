#!/usr/bin/env bash
# Builds the Debian package and checks it the way a user gets it: its file list, lintian (no
# errors), no path of the build machine inside its binaries, and the plug-ins and the app run
# from an unpacked copy: the VST3 bundle and the presets through our VST3 host tests, the LV2
# bundle and its presets through the lilv tests and headless Ardour, the CLAP through our CLAP
# host tests, Qtractor's scanner and Qtractor playing a session with it on a track, the app
# started and closed on a virtual display, driven through its Options menu and played through on
# a JACK server of the test's own.
# Runs after scripts/run-tests.sh, whose build-tests/ holds the test programs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tests="$root/build-tests/tests"
# The test build has written the presets already; the package takes them instead of building
# the preset writer and writing them once more.
"$root/scripts/build-package.sh" -DPELLMORA_BUILD_PRESETS=OFF -DPELLMORA_PRESETS_FROM="$root/build-tests/presets"
deb="$(ls "$root"/build-package/pellmora_*_amd64.deb)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

echo "== $(basename "$deb"): file list"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print "not owned by root: " $0; bad = 1 } END { exit bad }'
dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//' | grep -v '/$' | grep -v '\.vstpreset$' | sort > "$scratch/files.txt"
{
    grep -v '^#' "$root/tests/package/expected-files.txt"
    for folder in ./usr/lib/lv2/PELLMORA.lv2/Resources ./usr/lib/vst3/PELLMORA.vst3/Contents/Resources ./usr/share/pellmora; do
        for response in "$root/Resources/ir sounds"/*.wav; do
            echo "$folder/ir sounds/$(basename "$response")"
        done
    done
} | sort > "$scratch/expected.txt"
diff -u "$scratch/expected.txt" "$scratch/files.txt"
dpkg-deb -f "$deb" Depends Suggests

echo "== lintian"
lintian --tag-display-limit 0 "$deb" | tee "$scratch/lintian.txt" || true
echo "lintian: $(grep -c '^E:' "$scratch/lintian.txt" || true) errors, $(grep -c '^W:' "$scratch/lintian.txt" || true) warnings"
if grep -q '^E:' "$scratch/lintian.txt"; then
    exit 1
fi

echo "== unpacked into $scratch/root"
dpkg-deb -x "$deb" "$scratch/root"
usr="$scratch/root/usr"

# A packaged binary must not look into the checkout or the build tree it was made in.
if grep -l -a -F -e "$root" -r "$usr/bin" "$usr/lib"; then
    echo "the packaged binaries above name a folder of the build machine"
    exit 1
fi

# The player's own folder of this machine must not answer for the package's files.
export XDG_DATA_HOME="$scratch/player-data"

# The bundle-response test needs the packaged development folder, /usr/share/pellmora, empty:
# an installed package would answer before the bundle copy.
filter="*"
[[ -e "/usr/share/pellmora/ir sounds" ]] && filter="-BundleResources/*"

(cd "$tests/host" && PELLMORA_VST3_BUNDLE="$usr/lib/vst3/PELLMORA.vst3" \
    PELLMORA_PRESET_FOLDER="$usr/share/vst3/presets/Marrowfield Audio/PELLMORA" \
    ./PellmoraHostTests --gtest_filter="$filter" --gtest_brief=1)
(cd "$tests/lv2" && PELLMORA_LV2_BUNDLE="$usr/lib/lv2/PELLMORA.lv2" ./PellmoraLv2Tests --gtest_filter="$filter" --gtest_brief=1)
(cd "$tests/clap" && PELLMORA_CLAP_FILE="$usr/lib/clap/PELLMORA.clap" PELLMORA_VST3_BUNDLE="$usr/lib/vst3/PELLMORA.vst3" \
    xvfb-run -a ./PellmoraClapTests --gtest_filter="$filter" --gtest_brief=1)
(cd "$tests/clap" && PELLMORA_CLAP_FILE="$usr/lib/clap/PELLMORA.clap" ./PellmoraClapRealtimeTests --gtest_brief=1)
"$root/tests/clap/qtractor-scans.sh" "$usr/lib/clap/PELLMORA.clap"
xvfb-run -a "$root/tests/qtractor/plays-a-session-through-the-clap.sh" "$usr/lib/clap/PELLMORA.clap" \
    "$tests/qtractor/libpellmora-no-alsa-sequencer.so" "$tests/standalone/pellmora-jack-loop" \
    "$root/build-tests/tools/render/pellmora-render" "$usr/share/pellmora/ir sounds"
xvfb-run -a "$root/tests/standalone/options-menu-sets-amp-quality.sh" "$usr/bin/pellmora"
"$root/tests/lv2/ardour-lists-presets.sh" "$usr/lib/lv2/PELLMORA.lv2" "https://marrowfieldaudio.com/plugins/pellmora" \
    "$root/Source/Presets/FactoryPresets.h"
xvfb-run -a "$root/tests/standalone/starts-and-quits.sh" "$usr/bin/pellmora"
xvfb-run -a "$root/tests/standalone/chooses-factory-preset.sh" "$usr/bin/pellmora" "$usr/lib/lv2/PELLMORA.lv2/manifest.ttl" \
    4 "Classic Crunch"
xvfb-run -a "$root/tests/standalone/plays-through-jack.sh" "$usr/bin/pellmora" "$tests/standalone/pellmora-jack-loop" \
    "$root/build-tests/tools/render/pellmora-render" "$usr/share/pellmora/ir sounds"
echo "package checks passed: $deb"
