# Ship the default impulse responses with every format, in the folder where the plug-in looks
# for them last (Source/Folders/PluginFolders.cpp knows each layout):
#   VST3        PELLMORA.vst3/Contents/Resources/ir sounds  (beside Contents/<arch>-linux/)
#   LV2         PELLMORA.lv2/Resources/ir sounds            (beside PELLMORA.so)
#   Standalone  Resources/ir sounds beside the program in the build tree; installed programs
#               use <prefix>/share/pellmora/ir sounds instead (see cmake/Packaging.cmake)
set (pellmoraShippedResponses
    "${CMAKE_SOURCE_DIR}/Resources/ir sounds/OD-E112-G12-65-DYN-US-8-6L6-1.wav"
    "${CMAKE_SOURCE_DIR}/Resources/ir sounds/OD-E112-G12-65-DYN-US-8-EL34-1.wav"
    "${CMAKE_SOURCE_DIR}/Resources/ir sounds/TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav"
    "${CMAKE_SOURCE_DIR}/Resources/ir sounds/TF MATCH DC30 G12H 545 3 - Enhanced.wav"
    "${CMAKE_SOURCE_DIR}/Resources/ir sounds/TF MATCH DC30 G12H 57 1 - Top Boost.wav"
    "${CMAKE_SOURCE_DIR}/Resources/ir sounds/TF ORANGE 4X12 V30 545 3 - Enhanced.wav")

function (pellmora_copy_impulse_responses target resourcesFolder)
    # The copy runs whenever the target is linked, and a regenerated response links it again,
    # so a bundle never keeps the responses of an earlier build.
    set_property (TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${pellmoraShippedResponses})

    add_custom_command (TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "${resourcesFolder}"
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/Resources/ir sounds"
                                                   "${resourcesFolder}/ir sounds"
        VERBATIM)
endfunction()

pellmora_copy_impulse_responses (Pellmora_VST3       "$<TARGET_FILE_DIR:Pellmora_VST3>/../Resources")
if (TARGET Pellmora_LV2)
    pellmora_copy_impulse_responses (Pellmora_LV2        "$<TARGET_FILE_DIR:Pellmora_LV2>/Resources")
endif()
pellmora_copy_impulse_responses (Pellmora_Standalone "$<TARGET_FILE_DIR:Pellmora_Standalone>/Resources")
