# The cabinet convolution's transforms run on FFTW, linked statically into every plug-in module,
# and its symbols stay private to the module: a host that has loaded its own FFTW must never have
# our calls bound to its copy, or its copy's calls bound to ours (FFTW's planner is not
# thread-safe, and our module plans only once, behind a static's guard).
find_library (PELLMORA_FFTW3F_STATIC NAMES libfftw3f.a REQUIRED
              DOC "FFTW's single-precision static library (Debian: libfftw3-dev)")

find_path (PELLMORA_FFTW3_INCLUDE_DIR fftw3.h REQUIRED DOC "FFTW's header")

target_include_directories (PellmoraDsp PRIVATE "${PELLMORA_FFTW3_INCLUDE_DIR}")
target_link_libraries (PellmoraDsp PRIVATE "${PELLMORA_FFTW3F_STATIC}")

# The plug-in modules link the signal path, so they inherit this; GNU ld and lld take it.
# Apple's linker spells it differently (-hidden-l), which a macOS build still has to add.
if (NOT APPLE)
    target_link_options (PellmoraDsp INTERFACE "LINKER:--exclude-libs,libfftw3f.a")
endif()
