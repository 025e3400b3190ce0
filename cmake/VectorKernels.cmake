# The amp stage's waveshaper and the convolution's multiply-adds run on xsimd (Debian
# libxsimd-dev, header-only: nothing to link or ship). Each instruction set gets a source file of its own compiled for it,
# and the processor's best one is chosen at run time, so the plug-in needs no more than x86-64's
# baseline and is never tuned to the build machine. Without contraction into fused multiply-adds,
# every file does the same float operations and so gives the same samples. The kernels' headers
# name xsimd, so whatever includes them finds it too.
find_path (PELLMORA_XSIMD_INCLUDE_DIR xsimd/xsimd.hpp REQUIRED DOC "xsimd's headers (Debian: libxsimd-dev)")
target_include_directories (PellmoraDsp PUBLIC "${PELLMORA_XSIMD_INCLUDE_DIR}")

if (CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND NOT MSVC)
    set (exactFloat -ffp-contract=off)
    set_source_files_properties (Source/Dsp/AmpStageKernelsSse2.cpp PROPERTIES COMPILE_OPTIONS "-msse2;${exactFloat}")
    set_source_files_properties (Source/Dsp/AmpStageKernelsAvx2.cpp PROPERTIES COMPILE_OPTIONS "-mavx2;${exactFloat}")
    set_source_files_properties (Source/Dsp/AmpStageKernelsAvx512.cpp PROPERTIES COMPILE_OPTIONS "-mavx512f;${exactFloat}")

    # The convolution's multiply-adds are only held to float rounding, so they may fuse.
    set_source_files_properties (Source/Dsp/ConvolutionKernelsSse2.cpp PROPERTIES COMPILE_OPTIONS "-msse2")
    set_source_files_properties (Source/Dsp/ConvolutionKernelsAvx2.cpp PROPERTIES COMPILE_OPTIONS "-mavx2;-mfma")
    set_source_files_properties (Source/Dsp/ConvolutionKernelsAvx512.cpp PROPERTIES COMPILE_OPTIONS "-mavx512f")
endif()
