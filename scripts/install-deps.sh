#!/usr/bin/env bash
# Installs everything PELLMORA needs to build, test and benchmark on Debian 12 / Ubuntu.
#   scripts/install-deps.sh [--with-generators] [--with-packaging]
set -euo pipefail

packages=(
    cmake g++ make pkg-config ccache
    juce-modules-source
    libflac-dev libvorbis-dev libogg-dev
    libfftw3-dev libxsimd-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core
    libjack-jackd2-dev liblilv-dev xdotool
    # the app's test on a JACK server of its own; headless Ardour, a real LV2 host (~25 MB)
    jackd2 ardour
    patch
    clang libclang-rt-14-dev libfuzzer-14-dev
    qtractor
)

# Only needed to regenerate the committed pictures and impulse responses (tools/).
if [ "${1:-}" = "--with-generators" ]; then
    packages+=(librsvg2-bin imagemagick python3-numpy python3-matplotlib)
fi

# Only needed to build and check the Debian package (scripts/build-package.sh).
if [[ " $* " == *" --with-packaging "* ]]; then
    packages+=(dpkg-dev fakeroot file lintian)
fi

source "$(dirname "${BASH_SOURCE[0]}")/missing-packages.sh"
install_missing_packages "${packages[@]}"
