#!/usr/bin/env bash
# Installs the build dependencies, builds the VST3, LV2 and CLAP plug-ins, the standalone app and the
# factory presets, installs them for this user where Linux hosts and desktops look for them, and
# renders the demo phrase through one factory preset of each amp voice.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/build-settings.sh"
build="$root/build"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build "$build" --target Pellmora_VST3 Pellmora_LV2 Pellmora_CLAP Pellmora_Standalone PellmoraFactoryPresets pellmora-render -j"$jobs"

artefacts="$build/Pellmora_artefacts/Release"
presets="$HOME/.vst3/presets/Marrowfield Audio/PELLMORA"
app="$HOME/.local/lib/pellmora"
player_responses="${XDG_DATA_HOME:-$HOME/.local/share}/pellmora/ir sounds"

# Replace whole folders, so nothing of an older install lingers.
install_folder ()
{
    mkdir -p "$2"
    rm -rf "$2/$(basename "$1")"
    cp -R "$1" "$2/"
}

install_folder "$artefacts/VST3/PELLMORA.vst3" "$HOME/.vst3"
install_folder "$artefacts/LV2/PELLMORA.lv2" "$HOME/.lv2"
# The CLAP is one file; its responses go in the PELLMORA folder beside it.
install_folder "$artefacts/CLAP/PELLMORA" "$HOME/.clap"
install -m 755 "$artefacts/CLAP/PELLMORA.clap" "$HOME/.clap/PELLMORA.clap"
rm -rf "$presets" && mkdir -p "$presets" && cp "$build/presets/"*.vstpreset "$presets/"

# The app keeps its responses in Resources/ beside itself, and ~/.local/bin/pellmora links to
# it: ~/.local/share/pellmora/ir sounds is the player's own folder, searched first by every
# format, so copies installed there would hide the responses of later versions.
install -D -m 755 "$artefacts/Standalone/PELLMORA" "$app/pellmora"
install_folder "$root/Resources/ir sounds" "$app/Resources"
mkdir -p "$HOME/.local/bin"
ln -sfn "$app/pellmora" "$HOME/.local/bin/pellmora"

# Earlier versions of this script copied the app's responses into the player's folder; those
# copies (the same bytes as the shipped ones) go, anything the player put there stays.
for response in "$root/Resources/ir sounds"/*.wav; do
    copy="$player_responses/$(basename "$response")"
    if [ -f "$copy" ] && cmp -s "$copy" "$response"; then
        rm -f "$copy"
    fi
done
install -D -m 644 "$root/packaging/pellmora.desktop" "$HOME/.local/share/applications/pellmora.desktop"
install -D -m 644 "$root/Resources/icon/pellmora.png" "$HOME/.local/share/icons/hicolor/256x256/apps/pellmora.png"

"$root/scripts/render-demo.sh" "$build"

cat <<DONE

Installed:
  VST3 plug-in     $HOME/.vst3/PELLMORA.vst3
  LV2 plug-in      $HOME/.lv2/PELLMORA.lv2
  CLAP plug-in     $HOME/.clap/PELLMORA.clap  (responses in $HOME/.clap/PELLMORA/ir sounds)
  VST3 presets     $presets
  standalone app   $HOME/.local/bin/pellmora -> $app/pellmora  (responses in $app/Resources/ir sounds)
  your responses   $player_responses  (searched first by the app and every plug-in)
  desktop entry    $HOME/.local/share/applications/pellmora.desktop
  demo renders     $root/demo/out/
Start the standalone app with:  pellmora   (or $HOME/.local/bin/pellmora if ~/.local/bin is not on your PATH)
Its Options button opens the audio/MIDI settings; the input starts muted to avoid feedback.
DONE
