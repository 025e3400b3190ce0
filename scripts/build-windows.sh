#!/usr/bin/env bash
# Cross-builds the Windows x64 VST3, CLAP and app on Linux with MinGW-w64 and packs them with their
# responses, the factory presets and the licence into build-windows/pellmora-<version>-windows-x64.zip
# and, with Debian's NSIS, into the installer build-windows/pellmora-<version>-windows-x64-setup.exe.
#   scripts/build-windows.sh [--with-tests]
# --with-tests also builds the Windows test programs that scripts/run-windows-tests.sh runs under Wine.
#
# The C libraries JUCE and the convolution need on Windows (libpng, libjpeg-turbo, FFTW) are not
# packaged for MinGW: their Debian sources are fetched with apt-get source and built static into
# build-windows/deps, once; later runs reuse them. The system's apt configuration is never changed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-windows"
deps="$build/deps"
host=x86_64-w64-mingw32
source "$root/scripts/build-settings.sh"
with_tests=OFF
[ "${1:-}" = "--with-tests" ] && with_tests=ON

#===================================================================================================
# The cross compiler, NSIS for the installer, Wine and xdotool to run the tests, and what builds
# the libraries' sources.
packages=(
    mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
    wine wine64 xvfb xauth xdotool
    nsis cmake make pkg-config ccache dpkg-dev patch zip
    juce-modules-source libxsimd-dev libgtest-dev
)

source "$root/scripts/missing-packages.sh"
install_missing_packages "${packages[@]}"

# JUCE's headers and GoogleTest's sources come from the build machine; the POSIX threads flavour
# of MinGW's compiler is the one with std::thread and std::mutex.
cc="$(command -v $host-gcc-posix)"
cxx="$(command -v $host-g++-posix)"
export AR=$host-ar RANLIB=$host-ranlib STRIP=$host-strip

#===================================================================================================
# The libraries' sources, fetched through a source list of our own: the deb-src twin of this
# machine's own Debian (or Ubuntu) line.
apt_private="$deps/apt"

debian_source_line ()
{
    local uri="" suites="" components=""

    if [ -f /etc/apt/sources.list ]; then
        local line
        line="$(grep -E '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list | head -n 1 || true)"
        if [ -n "$line" ]; then
            echo "deb-src${line#*deb}"
            return
        fi
    fi

    # deb822: the first stanza whose Types include deb.
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        read -r uri suites components < <(awk '
            /^[[:space:]]*$/ { if (isDeb && uri != "") exit; isDeb = 0; uri = ""; next }
            /^Types:/        { for (i = 2; i <= NF; ++i) if ($i == "deb") isDeb = 1 }
            /^URIs:/         { uri = $2 }
            /^Suites:/       { suite = $2 }
            /^Components:/   { components = ""; for (i = 2; i <= NF; ++i) components = components " " $i }
            END              { if (isDeb && uri != "") print uri, suite, components }' "$file")
        if [ -n "$uri" ]; then
            echo "deb-src $uri $suites $components"
            return
        fi
    done

    echo "No Debian or Ubuntu package source found in /etc/apt" >&2
    return 1
}

fetch_source ()
{
    local package="$1"
    local into="$deps/src/$package"

    [ -d "$into" ] && return

    if [ ! -f "$apt_private/updated" ]; then
        mkdir -p "$apt_private/lists/partial"
        debian_source_line > "$apt_private/sources.list"
        apt-get -o Dir::Etc::SourceList="$apt_private/sources.list" -o Dir::Etc::SourceParts=/dev/null \
                -o Dir::State::Lists="$apt_private/lists" update
        touch "$apt_private/updated"
    fi

    rm -rf "$into.tmp"
    mkdir -p "$into.tmp"
    (cd "$into.tmp" && apt-get -o Dir::Etc::SourceList="$apt_private/sources.list" -o Dir::Etc::SourceParts=/dev/null \
                               -o Dir::State::Lists="$apt_private/lists" source --download-only "$package" \
                    && dpkg-source --no-check -x ./*.dsc unpacked >/dev/null)
    mv "$into.tmp/unpacked" "$into"
    rm -rf "$into.tmp"
}

prefix="$deps/$host"
mkdir -p "$prefix"

# Static libraries only, for the x86-64 baseline: nothing tuned to this machine's processor.
target_flags="-O2 -march=x86-64 -mtune=generic"

if [ ! -f "$prefix/lib/libpng16.a" ]; then
    fetch_source libpng1.6
    rm -rf "$deps/work/libpng"
    mkdir -p "$deps/work/libpng"
    (cd "$deps/work/libpng" \
        && CC="$cc" CFLAGS="$target_flags" CPPFLAGS="-I/usr/$host/include" LDFLAGS="-L/usr/$host/lib" \
           "$deps/src/libpng1.6/configure" --host=$host --prefix="$prefix" --enable-static --disable-shared \
                                            > configure.log \
        && make -j"$jobs" > make.log && make install > install.log)
fi

if [ ! -f "$prefix/lib/libjpeg.a" ]; then
    fetch_source libjpeg-turbo
    rm -rf "$deps/work/libjpeg"
    cmake -S "$deps/src/libjpeg-turbo" -B "$deps/work/libjpeg" -DCMAKE_SYSTEM_NAME=Windows \
          -DCMAKE_SYSTEM_PROCESSOR=AMD64 -DCMAKE_C_COMPILER="$cc" -DCMAKE_RC_COMPILER=$host-windres \
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$target_flags" -DCMAKE_INSTALL_PREFIX="$prefix" \
          -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF > /dev/null
    cmake --build "$deps/work/libjpeg" -j"$jobs" > /dev/null
    cmake --install "$deps/work/libjpeg" > /dev/null
    # JUCE's loader wants libjpeg's internal declarations too, and its own namespace must see
    # "boolean" even after Windows' rpcndr.h has defined it outside that namespace.
    cp "$deps/src/libjpeg-turbo/jpegint.h" "$prefix/include/"
    sed -i 's|^#ifndef __RPCNDR_H__ .*$|#if 1  /* JUCE reads this header inside a namespace of its own */|' "$prefix/include/jconfig.h"
fi

if [ ! -f "$prefix/lib/libfftw3f.a" ]; then
    fetch_source fftw3
    rm -rf "$deps/work/fftw"
    mkdir -p "$deps/work/fftw"
    # FFTW's configure adds -mtune=native unless it is given its flags. Only the library is built,
    # not FFTW's own tests and tools.
    (cd "$deps/work/fftw" \
        && CC="$cc" CFLAGS="$target_flags -Wa,-muse-unaligned-vector-move" \
           "$deps/src/fftw3/configure" --host=$host --prefix="$prefix" --enable-static --disable-shared \
                                        --enable-float --enable-sse2 --enable-avx --disable-fortran \
                                        --disable-doc --with-our-malloc > configure.log \
        && for part in support kernel simd-support dft rdft reodft api; do make -j"$jobs" -C $part >> make.log || exit 1; done \
        && make libfftw3f.la >> make.log \
        && make install-libLTLIBRARIES > install.log && make -C api install-includeHEADERS >> install.log)
fi

#===================================================================================================
# The factory presets: the Linux build writes them through JUCE's VST3 hosting, and the files
# are the same on Windows. A tree that has them already (the test build) is reused.
presets=""
for candidate in "$root/build-tests/presets" "$root/build/presets"; do
    if [ -f "$candidate/.written" ]; then
        presets="$candidate"
        break
    fi
done

if [ -z "$presets" ]; then
    "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
    nice -n 10 cmake --build "$root/build" --target PellmoraFactoryPresets -j"$jobs"
    presets="$root/build/presets"
fi

#===================================================================================================
# The plug-ins (and, for the tests, the Windows test programs).

juce_dir="$(dirname "$(find /usr/lib /usr/share -name JUCEConfig.cmake -path '*JUCE*' 2>/dev/null | head -n 1)")"

cmake -S "$root" -B "$build/plugins" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DJUCE_DIR="$juce_dir" -DPELLMORA_WINDOWS_DEPS="$prefix" \
      -DPELLMORA_BUILD_WINDOWS_TESTS=$with_tests -DPELLMORA_LINUX_PRESETS="$presets" "${launcher[@]}"

targets=(Pellmora_VST3 Pellmora_CLAP Pellmora_Standalone)
[ "$with_tests" = ON ] && targets+=(PellmoraWindowsTests)
nice -n 10 cmake --build "$build/plugins" --target "${targets[@]}" -j"$jobs"

#===================================================================================================
# The version CMake configured the plug-ins with names the zip and the installer and is written
# into the installer's own version information.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/plugins/CMakeCache.txt")"
artefacts="$build/plugins/Pellmora_artefacts/Release"
stage="$build/zip/pellmora-$version-windows-x64"
zip_file="$build/pellmora-$version-windows-x64.zip"

rm -rf "$build/zip" "$zip_file"
mkdir -p "$stage/VST3" "$stage/CLAP" "$stage/Presets" "$stage/App"
cp -R "$artefacts/VST3/PELLMORA.vst3" "$stage/VST3/"
cp "$artefacts/CLAP/PELLMORA.clap" "$stage/CLAP/"
cp "$artefacts/Standalone/PELLMORA.exe" "$stage/App/"
cp -R "$artefacts/Standalone/Resources" "$stage/App/"
# The shipped modules carry no symbol tables: a host needs only their exports.
$host-strip --strip-unneeded "$stage/VST3/PELLMORA.vst3/Contents/x86_64-win/PELLMORA.vst3" "$stage/CLAP/PELLMORA.clap" \
                            "$stage/App/PELLMORA.exe"
cp -R "$artefacts/CLAP/PELLMORA" "$stage/CLAP/"
find "$presets" -name '*.vstpreset' -exec cp {} "$stage/Presets/" \;
cp "$root/LICENSE" "$stage/LICENSE.txt"

# Windows' own editor wants CR LF line ends.
sed 's/$/\r/' > "$stage/INSTALL.txt" << EOF
PELLMORA $version for Windows (64-bit)

VST3: copy the folder VST3\\PELLMORA.vst3 into
      %COMMONPROGRAMFILES%\\VST3   (usually C:\\Program Files\\Common Files\\VST3)

CLAP: copy CLAP\\PELLMORA.clap and the folder CLAP\\PELLMORA beside it into
      %COMMONPROGRAMFILES%\\CLAP   (usually C:\\Program Files\\Common Files\\CLAP)
      The PELLMORA folder holds the cabinets' impulse responses; keep it next to the .clap.

The app: App\\PELLMORA.exe plays without a DAW (Options > Audio/MIDI Settings picks the device).
      Keep it with the Resources folder beside it, which holds its impulse responses.

Factory presets: copy the .vstpreset files of Presets into
      %USERPROFILE%\\Documents\\VST3 Presets\\Marrowfield Audio\\PELLMORA
      VST3 hosts then list them in their preset browser.

Your own cabinet responses: put a WAV named like a cabinet's file (see the "ir sounds" folder
of the bundle) into %APPDATA%\\PELLMORA\\ir sounds; right-click the plug-in's faceplate and choose
"Open responses folder" to create and open it, "Reload responses" to hear a changed file.

PELLMORA is free software under the GNU General Public License, version 3 or later: see LICENSE.txt.
EOF

(cd "$build/zip" && zip -qr -X "$zip_file" "pellmora-$version-windows-x64")
echo "Windows plug-ins: $zip_file ($(du -h "$zip_file" | cut -f1))"

#===================================================================================================
# The installer, from the same staged files and the list of them, by name, that it installs and
# removes.
installer="$build/pellmora-$version-windows-x64-setup.exe"
file_list="$build/installer-files.nsh"
"$root/packaging/windows/write-file-lists.sh" "$stage" > "$file_list"

rm -f "$installer"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DFILE_LIST="$file_list" -DOUTFILE="$installer" \
         "$root/packaging/windows/pellmora.nsi"
echo "Windows installer: $installer ($(du -h "$installer" | cut -f1))"
