# Ship the default impulse responses inside the bundle, where the plug-in looks for them last.
set (pellmoraBundleResources "$<TARGET_FILE_DIR:Pellmora_VST3>/../Resources")

add_custom_command (TARGET Pellmora_VST3 POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${pellmoraBundleResources}"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/Resources/ir sounds"
                                               "${pellmoraBundleResources}/ir sounds"
    VERBATIM)
