#!/usr/bin/env bash
# Builds the Debian package build-package/pellmora_<version>_amd64.deb: the VST3, LV2 and CLAP plug-ins,
# the standalone app, its desktop entry and icon, and the factory presets, installed under /usr.
# The package build searches no folder of this machine: its development folder is the package's
# own /usr/share/pellmora. Extra arguments go to CMake.
#   scripts/build-package.sh        then: sudo apt install ./build-package/pellmora_*_amd64.deb
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/build-settings.sh"
build="$root/build-package"

"$root/scripts/install-deps.sh" --with-packaging

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELLMORA_PACKAGE_BUILD=ON -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}" "$@"
cmake --build "$build" --target PellmoraPackageContents -j"$jobs"

rm -f "$build"/pellmora_*.deb
(cd "$build" && cpack -G DEB)
echo "built $(ls "$build"/pellmora_*_amd64.deb)"
