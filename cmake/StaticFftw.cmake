# JUCE's FFT runs on FFTW instead of its own fallback, which cost the cabinet convolution about
# four times as much. FFTW is linked statically into every plug-in module, and its symbols stay
# private to the module: a host that has loaded its own FFTW must never have our calls bound
# to its copy, or its copy's calls bound to ours (JUCE's planner lock only covers our planner).
find_library (PELLMORA_FFTW3F_STATIC NAMES libfftw3f.a REQUIRED
              DOC "FFTW's single-precision static library (Debian: libfftw3-dev)")

# Only JUCE's dsp module needs to know, so every other JUCE object compiles as without it.
# It is compiled from the patched copy (cmake/JucePatches.cmake), whose FFTW plans execute
# without allocating.
set_source_files_properties ("${PELLMORA_PATCHED_JUCE_DSP_SOURCE}" PROPERTIES
    COMPILE_DEFINITIONS JUCE_DSP_USE_STATIC_FFTW=1)

target_link_libraries (Pellmora PRIVATE "${PELLMORA_FFTW3F_STATIC}")

# The plug-in modules link the shared code, so they inherit this; GNU ld and lld take it.
# Apple's linker spells it differently (-hidden-l), which a macOS build still has to add.
if (NOT APPLE)
    target_link_options (Pellmora INTERFACE "LINKER:--exclude-libs,libfftw3f.a")
endif()
