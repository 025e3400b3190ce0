# Cross-building the Windows x64 plug-ins on Linux with Debian's MinGW-w64 (POSIX threads flavour,
# which has std::thread and std::mutex). scripts/build-windows.sh passes it, with the prefix of the
# static libraries it built for the target as PELLMORA_WINDOWS_DEPS.
set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (pellmoraMingwTriple x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${pellmoraMingwTriple}-gcc-posix)
set (CMAKE_CXX_COMPILER ${pellmoraMingwTriple}-g++-posix)
set (CMAKE_RC_COMPILER ${pellmoraMingwTriple}-windres)

# try_compile projects read this file again and need the prefix too.
list (APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PELLMORA_WINDOWS_DEPS)

set (CMAKE_FIND_ROOT_PATH /usr/${pellmoraMingwTriple} ${PELLMORA_WINDOWS_DEPS})
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC keeps Windows' 16-byte stack alignment and still spills AVX registers with aligned moves,
# which fault on a misaligned stack slot; the assembler writes every such move as an unaligned one.
set (CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set (CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")

# The plug-ins and test programs carry their C and C++ runtimes and threads inside: a host
# folder holds no MinGW DLLs.
set (pellmoraStaticRuntime "-static -static-libgcc -static-libstdc++")
set (CMAKE_EXE_LINKER_FLAGS_INIT "${pellmoraStaticRuntime}")
set (CMAKE_SHARED_LINKER_FLAGS_INIT "${pellmoraStaticRuntime}")
set (CMAKE_MODULE_LINKER_FLAGS_INIT "${pellmoraStaticRuntime}")
