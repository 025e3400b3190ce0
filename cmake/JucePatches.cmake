# Our plug-in compiles JUCE's plug-in client module from a patched copy in the build tree
# (the patches and why they exist: cmake/patches/README.md). The system's JUCE is never touched, and
# no other target sees the copies.
#
#   pellmora_use_patched_plugin_client (<plug-in target>)
#
# Call it after juce_add_plugin: every format target of the plug-in (VST3, LV2, Standalone, …)
# then links a copy of JUCE's wrapper library for its format whose sources come from the copy.

set (pellmoraJucePatches
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-7.0.5-vst3-state-frame-bounds.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-7.0.5-lv2-answer-patch-get.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-7.0.5-vst3-check-size-rounds.patch")

set (pellmoraPatchedJuceModules juce_audio_plugin_client)

find_program (PELLMORA_PATCH_EXECUTABLE patch REQUIRED)

# Copies the module and applies the patches once per change of module or patches, so that a
# reconfigure does not recompile the wrappers. A patch that does not apply stops the configure.
function (_pellmora_prepare_patched_module modulesDir copyRoot)
    set (fingerprint "${modulesDir} ${pellmoraPatchedJuceModules}")

    foreach (patchFile IN LISTS pellmoraJucePatches)
        file (SHA256 "${patchFile}" patchHash)
        string (APPEND fingerprint " ${patchHash}")
        set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patchFile}")
    endforeach()

    set (stamp "${copyRoot}/applied-patches")

    if (EXISTS "${stamp}")
        file (READ "${stamp}" appliedFingerprint)

        if (appliedFingerprint STREQUAL fingerprint)
            return()
        endif()
    endif()

    file (REMOVE_RECURSE "${copyRoot}")
    foreach (module IN LISTS pellmoraPatchedJuceModules)
        file (COPY "${modulesDir}/${module}" DESTINATION "${copyRoot}")
    endforeach()

    foreach (patchFile IN LISTS pellmoraJucePatches)
        execute_process (
            COMMAND "${PELLMORA_PATCH_EXECUTABLE}" -p1 --forward --batch --no-backup-if-mismatch
                    --directory "${copyRoot}" --input "${patchFile}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)

        if (NOT result EQUAL 0)
            message (FATAL_ERROR "${patchFile} does not apply to the JUCE modules in ${modulesDir}; "
                                 "see cmake/patches/README.md.\n${output}")
        endif()
    endforeach()

    file (WRITE "${stamp}" "${fingerprint}")
endfunction()

# A copy of one of JUCE's module libraries, with every path into the system's module pointed at
# the patched copy instead. Definitions, options and libraries stay as JUCE set them.
function (_pellmora_add_patched_module_library original patched module modulesDir copyRoot)
    if (TARGET ${patched})
        return()
    endif()

    add_library (${patched} INTERFACE)

    foreach (property IN ITEMS INTERFACE_SOURCES INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_FEATURES
                               INTERFACE_COMPILE_OPTIONS INTERFACE_INCLUDE_DIRECTORIES
                               INTERFACE_LINK_LIBRARIES INTERFACE_LINK_OPTIONS)
        get_target_property (values ${original} ${property})

        if (values)
            set (pointedAtCopy)

            foreach (value IN LISTS values)
                string (REPLACE "${modulesDir}/${module}" "${copyRoot}/${module}" value "${value}")
                list (APPEND pointedAtCopy "${value}")
            endforeach()

            set_property (TARGET ${patched} PROPERTY ${property} "${pointedAtCopy}")
        endif()
    endforeach()
endfunction()

# Puts the patched library in the place of the original in the target's own link list.
function (_pellmora_link_patched_instead target original patched)
    get_target_property (libraries ${target} LINK_LIBRARIES)
    list (FIND libraries ${original} index)

    if (index EQUAL -1)
        message (FATAL_ERROR "${target} does not link ${original} as expected; "
                             "it would be built without cmake/patches.")
    endif()

    list (REMOVE_AT libraries ${index})
    list (INSERT libraries ${index} ${patched})
    set_property (TARGET ${target} PROPERTY LINK_LIBRARIES "${libraries}")
endfunction()

function (_pellmora_patched_modules_root result)
    get_target_property (modulesDir juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set (copyRoot "${CMAKE_BINARY_DIR}/juce-patched")
    _pellmora_prepare_patched_module ("${modulesDir}" "${copyRoot}")
    set (${result} "${modulesDir}" "${copyRoot}" PARENT_SCOPE)
endfunction()

function (pellmora_use_patched_plugin_client pluginTarget)
    _pellmora_patched_modules_root (roots)
    list (GET roots 0 modulesDir)
    list (GET roots 1 copyRoot)

    get_target_property (formatTargets ${pluginTarget} JUCE_ACTIVE_PLUGIN_TARGETS)

    foreach (formatTarget IN LISTS formatTargets)
        string (REPLACE "${pluginTarget}_" "" format "${formatTarget}")
        _pellmora_add_patched_module_library (juce_audio_plugin_client_${format} PellmoraPatchedPluginClient_${format}
                                              juce_audio_plugin_client "${modulesDir}" "${copyRoot}")
        _pellmora_link_patched_instead (${formatTarget} juce::juce_audio_plugin_client_${format}
                                        PellmoraPatchedPluginClient_${format})

        # The wrapper also includes the module's own header by its module path; that must find the
        # copy too, or the two copies of the same headers would meet in one translation unit.
        target_include_directories (${formatTarget} BEFORE PRIVATE "${copyRoot}")
    endforeach()
endfunction()
