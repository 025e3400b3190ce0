# The factory presets in the LV2 bundle: pellmora-lv2-presets replaces the presets JUCE writes
# into manifest.ttl (one unnamed preset for the processor's single program) with the table of
# Source/Presets/FactoryPresets.h. It runs after JUCE's own post-build step that writes the file:
# post-build steps run in the order they were added.
add_executable (pellmora-lv2-presets tools/presets/Lv2Presets.cpp)
target_include_directories (pellmora-lv2-presets PRIVATE $<TARGET_PROPERTY:Pellmora,INCLUDE_DIRECTORIES>)
target_compile_definitions (pellmora-lv2-presets PRIVATE $<TARGET_PROPERTY:Pellmora,COMPILE_DEFINITIONS>)
target_link_libraries (pellmora-lv2-presets PRIVATE Pellmora)

add_dependencies (Pellmora_LV2 pellmora-lv2-presets)
add_custom_command (TARGET Pellmora_LV2 POST_BUILD
    COMMAND pellmora-lv2-presets "$<TARGET_FILE_DIR:Pellmora_LV2>/manifest.ttl"
    VERBATIM)
