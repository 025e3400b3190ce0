# The editor's seven pictures, compiled into the plug-in so it needs no picture files at run
# time. Regenerate them with tools/pictures/make_pictures.py.
set (pellmoraPictures
    ${PROJECT_SOURCE_DIR}/Resources/bg.png
    ${PROJECT_SOURCE_DIR}/Resources/knobs/knob-bass.png
    ${PROJECT_SOURCE_DIR}/Resources/knobs/knob-gain.png
    ${PROJECT_SOURCE_DIR}/Resources/knobs/knob-mid.png
    ${PROJECT_SOURCE_DIR}/Resources/knobs/knob-treble.png
    ${PROJECT_SOURCE_DIR}/Resources/knobs/knob-volume.png
    ${PROJECT_SOURCE_DIR}/Resources/knobs/bypass-light.png)

juce_add_binary_data (PellmoraPictures NAMESPACE BinaryData HEADER_NAME BinaryData.h SOURCES ${pellmoraPictures})

# JUCE 7's generator only watches its list of file names; without this, a regenerated
# picture would not reach the plug-in until a clean build.
add_custom_command (OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_PellmoraPictures/JuceLibraryCode/BinaryData1.cpp"
                    APPEND DEPENDS ${pellmoraPictures})

# The pictures end up inside the plug-in's shared module.
set_target_properties (PellmoraPictures PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries (Pellmora PRIVATE PellmoraPictures)
