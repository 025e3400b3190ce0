# Every source of JUCE's modules compiles into one target of the build tree. JUCE's modules are
# INTERFACE libraries whose sources compile into every target that links them, directly or
# through the usage requirements of what it links (JUCEModuleSupport.cmake). The plug-in's shared
# code links them privately, so its users (tests, tools, formats) receive them only as
# $<LINK_ONLY:…>, which brings no sources. A second target that linked a module itself would
# compile JUCE once more: the configure stops and names the target and the source.
#
#   include (cmake/JuceCompiledOnce.cmake)     near the top of the top-level CMakeLists.txt

# The sources a target compiles because of what it links: INTERFACE_SOURCES of everything it
# reaches through link usage requirements, and only the files a compiler runs on.
#   pellmora_sources_through_links (<target> <result variable>)
function (pellmora_sources_through_links target result)
    set (pending)
    get_target_property (links ${target} LINK_LIBRARIES)
    if (links)
        list (APPEND pending ${links})
    endif()

    set (visited)
    set (sources)

    while (pending)
        list (POP_FRONT pending item)

        # Link-only items bring no sources; other generator expressions are platform choices of
        # system libraries.
        if (item MATCHES "^\\$<" OR NOT TARGET "${item}" OR item IN_LIST visited)
            continue()
        endif()

        list (APPEND visited "${item}")
        get_target_property (itemSources "${item}" INTERFACE_SOURCES)
        foreach (source IN LISTS itemSources)
            if (source MATCHES "\\.(c|cc|cpp|cxx|m|mm)$")
                list (APPEND sources "${source}")
            endif()
        endforeach()

        get_target_property (itemLinks "${item}" INTERFACE_LINK_LIBRARIES)
        if (itemLinks)
            list (APPEND pending ${itemLinks})
        endif()
    endwhile()

    set (${result} "${sources}" PARENT_SCOPE)
endfunction()

function (_pellmora_targets_below directory result)
    get_property (targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property (subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)

    foreach (subdirectory IN LISTS subdirectories)
        _pellmora_targets_below ("${subdirectory}" below)
        list (APPEND targets ${below})
    endforeach()

    set (${result} "${targets}" PARENT_SCOPE)
endfunction()

# The format targets compile JUCE's wrapper for their own format (every wrapper source is listed
# for each, and compiles to nothing for the others); the modules are the shared code's alone.
function (pellmora_check_juce_compiled_once sharedCode)
    pellmora_sources_through_links (${sharedCode} sharedSources)
    _pellmora_targets_below ("${CMAKE_SOURCE_DIR}" targets)

    foreach (target IN LISTS targets)
        get_target_property (type ${target} TYPE)
        if (target STREQUAL sharedCode OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()

        pellmora_sources_through_links (${target} sources)

        foreach (source IN LISTS sources)
            if (source IN_LIST sharedSources)
                message (FATAL_ERROR "${target} compiles ${source}, which ${sharedCode} compiles already. "
                                     "It should link ${sharedCode} instead of JUCE's module, so that JUCE "
                                     "is compiled once for the whole build tree.")
            endif()
        endforeach()
    endforeach()
endfunction()

# When the top-level CMakeLists.txt has defined every target, however it ends.
cmake_language (DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL pellmora_check_juce_compiled_once Pellmora)
