# The CLAP plug-in. JUCE 7 has no CLAP client, so the glue is our own (Source/Clap/): the module
# links the plug-in's shared code like JUCE's format targets do, and exports only clap_entry.
#
#   Pellmora_artefacts/<config>/CLAP/PELLMORA.clap     the plug-in
#   Pellmora_artefacts/<config>/CLAP/PELLMORA/         its resources ("ir sounds"), beside it
add_library (Pellmora_CLAP MODULE
    Source/Clap/ClapEntry.cpp
    Source/Clap/ClapPlugin.cpp
    Source/Clap/ClapAudioPorts.cpp
    Source/Clap/ClapParameters.cpp
    Source/Clap/ClapParamsExtension.cpp
    Source/Clap/ClapState.cpp
    Source/Clap/ClapLatency.cpp
    Source/Clap/ClapTail.cpp
    Source/Clap/ClapRender.cpp
    Source/Clap/ClapGui.cpp
    Source/Clap/ClapEditorWindow.cpp
    Source/Clap/ClapHostEventLoop.cpp)

target_include_directories (Pellmora_CLAP PRIVATE $<TARGET_PROPERTY:Pellmora,INCLUDE_DIRECTORIES>)
target_compile_definitions (Pellmora_CLAP PRIVATE $<TARGET_PROPERTY:Pellmora,COMPILE_DEFINITIONS>)
target_link_libraries (Pellmora_CLAP PRIVATE Pellmora)

# Hosts see clap_entry and nothing else: no symbol of JUCE or of the pictures' library may bind
# to another plug-in's copy in the same process.
if (NOT APPLE)
    target_link_options (Pellmora_CLAP PRIVATE "LINKER:--exclude-libs,ALL")
endif()

set_target_properties (Pellmora_CLAP PROPERTIES
    OUTPUT_NAME PELLMORA
    PREFIX ""
    SUFFIX ".clap"
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/Pellmora_artefacts/$<CONFIG>/CLAP"
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

pellmora_copy_impulse_responses (Pellmora_CLAP "$<TARGET_FILE_DIR:Pellmora_CLAP>/PELLMORA")
# Compiled with the shared code's own flags and definitions, so its precompiled header serves.
pellmora_precompile_juce_headers (Pellmora_CLAP REUSE_FROM Pellmora)
