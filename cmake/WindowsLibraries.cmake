# What the Windows cross-build links in place of Debian's system libraries. Debian's JUCE is built
# to decode pictures through libpng and libjpeg and compress through zlib, and Windows has no such
# decoders of its own that JUCE uses; scripts/build-windows.sh builds them static for the target
# into PELLMORA_WINDOWS_DEPS (zlib comes from Debian's libz-mingw-w64-dev). FLAC and Ogg Vorbis
# are left out: the plug-ins only read WAV responses.
set (PELLMORA_WINDOWS_DEPS "" CACHE PATH "Prefix of the static Windows libraries (libpng, libjpeg, FFTW)")

find_path (PELLMORA_PNG_INCLUDE_DIR png.h REQUIRED)
find_library (PELLMORA_PNG_STATIC NAMES libpng16.a REQUIRED)
find_library (PELLMORA_JPEG_STATIC NAMES libjpeg.a REQUIRED)
find_library (PELLMORA_ZLIB_STATIC NAMES libz.a REQUIRED)

# xsimd is headers only and the same for every target: the build machine's own (Debian
# libxsimd-dev), seen through a folder of its own, since /usr/include on the compiler's path would
# put the build machine's C library headers before MinGW's.
find_path (pellmoraHostXsimd xsimd/xsimd.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_CACHE REQUIRED)
set (PELLMORA_XSIMD_INCLUDE_DIR "${CMAKE_BINARY_DIR}/xsimd-include" CACHE PATH "xsimd's headers, for the Windows build")
file (MAKE_DIRECTORY "${PELLMORA_XSIMD_INCLUDE_DIR}")
file (CREATE_LINK "${pellmoraHostXsimd}/xsimd" "${PELLMORA_XSIMD_INCLUDE_DIR}/xsimd" SYMBOLIC)

add_library (PellmoraWindowsLibraries INTERFACE)
target_include_directories (PellmoraWindowsLibraries INTERFACE "${PELLMORA_PNG_INCLUDE_DIR}")
target_compile_definitions (PellmoraWindowsLibraries INTERFACE JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)
target_link_libraries (PellmoraWindowsLibraries INTERFACE
    "${PELLMORA_PNG_STATIC}" "${PELLMORA_JPEG_STATIC}" "${PELLMORA_ZLIB_STATIC}")
