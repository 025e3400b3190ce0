# The build scripts source this: how many jobs a build runs, and the compiler cache.
#   PELLMORA_JOBS=N    build with N jobs instead of one for every core of this machine (nproc)
#
# ccache (install-deps.sh installs it) serves every build tree of this checkout from one cache:
# paths inside the checkout are hashed relative to it, so a second tree compiled with the same
# flags (the package beside the tests) reuses the first tree's objects. In depend mode a compile
# the cache has not seen costs no extra preprocessor run: the compiler's own dependency list
# (CMake asks for it anyway) tells ccache which headers the object depends on. Our sources read
# precompiled headers (cmake/PrecompiledJuceHeaders.cmake), which ccache caches only when told
# to trust the headers' contents over their time stamps (nothing of ours reads __DATE__); its
# inode cache hashes each header (a precompiled one is 300 MB) once, not once for every source.
jobs="${PELLMORA_JOBS:-$(nproc)}"

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_DEPEND="${CCACHE_DEPEND:-true}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
