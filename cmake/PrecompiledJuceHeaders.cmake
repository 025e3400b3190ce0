# Nearly every source of ours includes JUCE's module headers, and reading them is most of its
# compile time: each target that compiles many of our sources reads them once, into a
# precompiled header. JUCE's own module sources must be compiled on their own (they refuse a
# translation unit that has seen a JUCE header), so they never get it.
#
#   pellmora_precompile_juce_headers (<target> [REUSE_FROM <target>] [EXTRA <header>…])
#
# REUSE_FROM takes the header another target precompiled with the same flags. Call it once the
# target's sources and libraries are set (JUCE's sources are found through its libraries, with
# pellmora_sources_through_links of cmake/JuceCompiledOnce.cmake).
function (pellmora_precompile_juce_headers target)
    cmake_parse_arguments (PARSE_ARGV 1 pch "" "REUSE_FROM" "EXTRA")

    if (pch_REUSE_FROM)
        target_precompile_headers (${target} REUSE_FROM ${pch_REUSE_FROM})
    else()
        target_precompile_headers (${target} PRIVATE
            <juce_audio_processors/juce_audio_processors.h>
            <juce_audio_formats/juce_audio_formats.h>
            <juce_dsp/juce_dsp.h>
            ${pch_EXTRA})
    endif()

    pellmora_sources_through_links (${target} juceSources)
    get_target_property (ownSources ${target} SOURCES)

    foreach (source IN LISTS juceSources ownSources)
        if (source MATCHES "^${JUCE_MODULES_DIR}/|/juce-patched/")
            set_source_files_properties ("${source}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()
