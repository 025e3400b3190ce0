# Corrects the scale points JUCE writes into the LV2 bundle's dsp.ttl (see the awk script). It
# runs after JUCE's own post-build step that writes the file: post-build steps run in the order
# they were added.
add_custom_command (TARGET Pellmora_LV2 POST_BUILD
    COMMAND sh -c "awk -f \"$0\" \"$1/dsp.ttl\" > \"$1/dsp.ttl.plain\" && mv \"$1/dsp.ttl.plain\" \"$1/dsp.ttl\""
                  "${CMAKE_CURRENT_SOURCE_DIR}/cmake/lv2-plain-scale-points.awk" "$<TARGET_FILE_DIR:Pellmora_LV2>"
    VERBATIM)
