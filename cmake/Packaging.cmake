# Installation and the Debian package (cpack -G DEB, see scripts/build-package.sh).
#
#   <prefix>/lib/vst3/PELLMORA.vst3                                   VST3 bundle with its responses
#   <prefix>/lib/lv2/PELLMORA.lv2                                     LV2 bundle with its responses
#   <prefix>/bin/pellmora                                             standalone app
#   <prefix>/share/pellmora/ir sounds/                                the app's responses
#   <prefix>/share/applications/pellmora.desktop, icons/…/pellmora.png
#   <prefix>/share/vst3/presets/Marrowfield Audio/PELLMORA/*.vstpreset  where VST3 hosts look
#
# Plug-in folders are fixed by the formats (/usr/lib/vst3, /usr/lib/lv2), not multiarch library
# folders, so they are spelt out here.
set (pellmoraArtefacts "${CMAKE_BINARY_DIR}/Pellmora_artefacts/$<CONFIG>")

install (DIRECTORY "${pellmoraArtefacts}/VST3/PELLMORA.vst3" DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS)
install (DIRECTORY "${pellmoraArtefacts}/LV2/PELLMORA.lv2"   DESTINATION lib/lv2  USE_SOURCE_PERMISSIONS)
install (PROGRAMS "$<TARGET_FILE:Pellmora_Standalone>" DESTINATION bin RENAME pellmora)
install (DIRECTORY "${CMAKE_SOURCE_DIR}/Resources/ir sounds" DESTINATION share/pellmora)
install (FILES "${CMAKE_SOURCE_DIR}/packaging/pellmora.desktop" DESTINATION share/applications)
install (FILES "${CMAKE_SOURCE_DIR}/Resources/icon/pellmora.png" DESTINATION share/icons/hicolor/256x256/apps)
if (TARGET PellmoraFactoryPresets)
    install (DIRECTORY "${pellmoraPresetFolder}/" DESTINATION "share/vst3/presets/Marrowfield Audio/PELLMORA"
             FILES_MATCHING PATTERN "*.vstpreset")
endif()

# Debian wants the copyright and a compressed changelog in the package's documentation folder.
set (pellmoraChangelog "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
add_custom_command (OUTPUT "${pellmoraChangelog}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
    COMMAND gzip -9n -c "${CMAKE_SOURCE_DIR}/packaging/changelog" > "${pellmoraChangelog}"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog")
add_custom_target (PellmoraChangelog ALL DEPENDS "${pellmoraChangelog}")
install (FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${pellmoraChangelog}" DESTINATION share/doc/pellmora)

# scripts/build-package.sh builds exactly what is installed; the developer tools, benchmarks and
# tests stay out of a package build.
if (PELLMORA_PACKAGE_BUILD)
    set (CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
endif()

set (CPACK_GENERATOR DEB)
set (CPACK_PACKAGE_NAME pellmora)
set (CPACK_PACKAGE_VENDOR "Marrowfield Audio")
set (CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set (CPACK_PACKAGE_CONTACT "Marrowfield Audio <packages@marrowfieldaudio.com>")
set (CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set (CPACK_STRIP_FILES ON)
set (CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set (CPACK_DEBIAN_PACKAGE_SECTION sound)
set (CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set (CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# JUCE opens the JACK library itself when it is there, so dpkg-shlibdeps cannot see it.
set (CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd2 | pipewire-jack")
set (CPACK_DEBIAN_PACKAGE_DESCRIPTION "guitar amplifier plug-in (VST3, LV2) and standalone app
 PELLMORA turns a guitar signal into the sound of one of three amplifier voices,
 Clean, Full and Hi-Gain, shapes it with a Bass/Mid/Treble tone stack and plays
 it through one of eight speaker cabinets.
 .
 This package holds the VST3 plug-in, the LV2 plug-in, the standalone app
 'pellmora' (ALSA and JACK) and factory presets for VST3 hosts.")
set (CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include (CPack)
