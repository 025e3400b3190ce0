#!/usr/bin/env bash
# Installs everything PELLMORA needs to build, test and benchmark on Debian 12 / Ubuntu.
set -euo pipefail

packages=(
    cmake g++ make pkg-config ccache
    juce-modules-source
    libflac-dev libvorbis-dev libogg-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core
)

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${packages[@]}"
