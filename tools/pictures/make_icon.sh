#!/usr/bin/env bash
# The app icon is the Hi-Gain amplifier of our own faceplate picture, cut out square.
#   tools/pictures/make_icon.sh      (needs ImageMagick: scripts/install-deps.sh --with-generators)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
convert Resources/bg.png -crop 250x250+681+441 +repage -resize 256x256 -strip PNG24:Resources/icon/pellmora.png
