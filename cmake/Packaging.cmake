# Installation and the Debian package (cpack -G DEB, see scripts/build-package.sh).
#
#   <prefix>/lib/vst3/PELLMORA.vst3                                   VST3 bundle with its responses
#   <prefix>/lib/lv2/PELLMORA.lv2                                     LV2 bundle with its responses
#   <prefix>/lib/clap/PELLMORA.clap                                   CLAP (its responses: share/pellmora)
#   <prefix>/bin/pellmora                                             standalone app (and its manual page)
#   <prefix>/share/pellmora/ir sounds/                                the app's responses
#   <prefix>/share/applications/pellmora.desktop, icons/…/pellmora.png
#   <prefix>/share/vst3/presets/Marrowfield Audio/PELLMORA/*.vstpreset  where VST3 hosts look
#
# Plug-in folders are fixed by the formats (/usr/lib/vst3, /usr/lib/lv2, /usr/lib/clap), not multiarch library
# folders, so they are spelt out here.
set (pellmoraArtefacts "${CMAKE_BINARY_DIR}/Pellmora_artefacts/$<CONFIG>")

install (DIRECTORY "${pellmoraArtefacts}/VST3/PELLMORA.vst3" DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS)
install (DIRECTORY "${pellmoraArtefacts}/LV2/PELLMORA.lv2"   DESTINATION lib/lv2  USE_SOURCE_PERMISSIONS)
install (PROGRAMS "$<TARGET_FILE:Pellmora_Standalone>" DESTINATION bin RENAME pellmora)
install (PROGRAMS "$<TARGET_FILE:Pellmora_CLAP>" DESTINATION lib/clap)

# The plug-ins and the app are installed as files, not as targets, so an install that asks for
# stripping (CPack with CPACK_STRIP_FILES, cmake --install --strip) strips them here.
install (CODE "
    if (CMAKE_INSTALL_DO_STRIP)
        foreach (binary bin/pellmora lib/lv2/PELLMORA.lv2/libPELLMORA.so lib/clap/PELLMORA.clap
                        lib/vst3/PELLMORA.vst3/Contents/${JUCE_TARGET_ARCHITECTURE}-linux/PELLMORA.so)
            execute_process (COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note
                                     \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${binary}\"
                             COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")

install (DIRECTORY "${CMAKE_SOURCE_DIR}/Resources/ir sounds" DESTINATION share/pellmora)
install (FILES "${CMAKE_SOURCE_DIR}/packaging/pellmora.desktop" DESTINATION share/applications)
install (FILES "${CMAKE_SOURCE_DIR}/Resources/icon/pellmora.png" DESTINATION share/icons/hicolor/256x256/apps)

# CI builds the package after the test build and takes that build's presets instead of compiling
# the preset writer a second time; the package tests check them against the packaged plug-in.
set (PELLMORA_PRESETS_FROM "" CACHE PATH "Install the .vstpreset files of this folder instead of writing them")

if (PELLMORA_PRESETS_FROM)
    set (pellmoraInstalledPresets "${PELLMORA_PRESETS_FROM}")
elseif (TARGET PellmoraFactoryPresets)
    set (pellmoraInstalledPresets "${pellmoraPresetFolder}")
endif()

if (DEFINED pellmoraInstalledPresets)
    install (DIRECTORY "${pellmoraInstalledPresets}/" DESTINATION "share/vst3/presets/Marrowfield Audio/PELLMORA"
             FILES_MATCHING PATTERN "*.vstpreset")
endif()

# Debian wants the copyright and a compressed changelog in the package's documentation folder,
# and a compressed manual page for every program.
set (pellmoraChangelog "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
set (pellmoraManualPage "${CMAKE_BINARY_DIR}/packaging/pellmora.1.gz")
add_custom_command (OUTPUT "${pellmoraChangelog}" "${pellmoraManualPage}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
    COMMAND gzip -9n -c "${CMAKE_SOURCE_DIR}/packaging/changelog" > "${pellmoraChangelog}"
    COMMAND gzip -9n -c "${CMAKE_SOURCE_DIR}/packaging/pellmora.1" > "${pellmoraManualPage}"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog" "${CMAKE_SOURCE_DIR}/packaging/pellmora.1")
add_custom_target (PellmoraChangelog ALL DEPENDS "${pellmoraChangelog}" "${pellmoraManualPage}")
install (FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${pellmoraChangelog}" DESTINATION share/doc/pellmora)
install (FILES "${pellmoraManualPage}" DESTINATION share/man/man1)

# Everything the package installs; scripts/build-package.sh builds only this, so the developer
# tools, benchmarks and tests stay out of a package build.
add_custom_target (PellmoraPackageContents)
add_dependencies (PellmoraPackageContents Pellmora_VST3 Pellmora_LV2 Pellmora_Standalone Pellmora_CLAP PellmoraChangelog)

if (TARGET PellmoraFactoryPresets AND NOT PELLMORA_PRESETS_FROM)
    add_dependencies (PellmoraPackageContents PellmoraFactoryPresets)
endif()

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
# CPack indents the extended description and turns the empty line into Debian's " ." itself.
set (CPACK_DEBIAN_PACKAGE_DESCRIPTION "guitar amplifier plug-in (VST3, LV2, CLAP) and standalone app
PELLMORA turns a guitar signal into the sound of one of three amplifier voices,
Clean, Full and Hi-Gain, shapes it with a Bass/Mid/Treble tone stack and plays
it through one of eight speaker cabinets.

This package holds the VST3, LV2 and CLAP plug-ins, the standalone app
'pellmora' (ALSA and JACK) and factory presets for VST3 hosts.")
set (CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include (CPack)
