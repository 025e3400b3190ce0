; PELLMORA's Windows installer. scripts/build-windows.sh compiles it with Debian's makensis from
; the folder it stages for the zip:
;   makensis -DVERSION=x.y.z -DSTAGE=<staged folder> -DPRESET_LIST=<presets.nsh> -DOUTFILE=<setup.exe> pellmora.nsi
; Each format goes where its hosts look for it; the uninstaller removes exactly what was installed
; and leaves the player's own responses and settings (%APPDATA%\PELLMORA) alone.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include Sections.nsh

!define PRODUCT "PELLMORA"
!define MAKER "Marrowfield Audio"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define UNINSTALLER "Uninstall ${PRODUCT}.exe"

; With the all-users shell context (.onInit) $APPDATA is C:\ProgramData and $SMPROGRAMS the Start
; menu every account sees: the plug-ins are installed for the whole machine, and so are these.
!define VST3_BUNDLE "$COMMONFILES64\VST3\${PRODUCT}.vst3"
!define CLAP_FOLDER "$COMMONFILES64\CLAP"
!define PRESET_FOLDER "$APPDATA\VST3 Presets\${MAKER}\${PRODUCT}"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

!include "${PRESET_LIST}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION} by ${MAKER}"

; Windows shows these in the installer's and the uninstaller's file properties.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${MAKER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "${MAKER}, GNU General Public License version 3 or later"

;===================================================================================================
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_DIRECTORYPAGE_TEXT_TOP "The app and the uninstaller go into this folder. The plug-ins go where hosts look for them, whatever folder is chosen here."

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

;===================================================================================================
!macro InstallPreset file
    File "${STAGE}/Presets/${file}"
!macroend

!macro DeletePreset file
    Delete "${PRESET_FOLDER}\${file}"
!macroend

; Adds a chosen component's size (in KB, known when the installer was compiled) to $1.
!macro AddSizeIfSelected section
    ${If} ${SectionIsSelected} ${section}
        SectionGetSize ${section} $2
        IntOp $1 $1 + $2
    ${EndIf}
!macroend

; Everything any install of ours puts on the machine, with the app in the folder given. Folders
; only we fill are removed whole; the presets by name, so a preset a player saved beside them stays.
; The shared VST3 and CLAP folders stay for other plug-ins.
!macro RemoveInstalledFiles appFolder
    RMDir /r "${VST3_BUNDLE}"
    Delete "${CLAP_FOLDER}\${PRODUCT}.clap"
    RMDir /r "${CLAP_FOLDER}\${PRODUCT}"

    Delete "${appFolder}\${PRODUCT}.exe"
    RMDir /r "${appFolder}\Resources"
    Delete "${appFolder}\${UNINSTALLER}"
    RMDir "${appFolder}"
    Delete "${SHORTCUT}"

    !insertmacro PELLMORA_FOR_EACH_PRESET DeletePreset
    RMDir "${PRESET_FOLDER}"
    RMDir "$APPDATA\VST3 Presets\${MAKER}"
    RMDir "$APPDATA\VST3 Presets"

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
!macroend

Function .onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

;===================================================================================================
; An earlier install, wherever its app went, is removed first: one copy of each file remains.
Section "-Replace an earlier install"
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"

    ${If} $0 != ""
    ${AndIf} $0 != $INSTDIR
        !insertmacro RemoveInstalledFiles "$0"
    ${EndIf}

    !insertmacro RemoveInstalledFiles "$INSTDIR"
SectionEnd

Section "VST3 plug-in" SectionVst3
    SetOutPath "$COMMONFILES64\VST3"
    File /r "${STAGE}/VST3/${PRODUCT}.vst3"
SectionEnd

Section "CLAP plug-in" SectionClap
    SetOutPath "${CLAP_FOLDER}"
    File "${STAGE}/CLAP/${PRODUCT}.clap"
    File /r "${STAGE}/CLAP/${PRODUCT}"
SectionEnd

Section "Standalone app" SectionApp
    SetOutPath "$INSTDIR"
    File "${STAGE}/App/${PRODUCT}.exe"
    File /r "${STAGE}/App/Resources"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\${PRODUCT}.exe"
SectionEnd

Section "Factory presets" SectionPresets
    SetOutPath "${PRESET_FOLDER}"
    !insertmacro PELLMORA_FOR_EACH_PRESET InstallPreset
SectionEnd

; "Apps & features" lists the install with what it takes on disk, in KB.
Section "-Uninstaller"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    StrCpy $1 0
    !insertmacro AddSizeIfSelected ${SectionVst3}
    !insertmacro AddSizeIfSelected ${SectionClap}
    !insertmacro AddSizeIfSelected ${SectionApp}
    !insertmacro AddSizeIfSelected ${SectionPresets}

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${UNINSTALLER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    !insertmacro RemoveInstalledFiles "$INSTDIR"
SectionEnd

;===================================================================================================
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionVst3} "The VST3 plug-in, in Common Files\VST3, where every VST3 host looks."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionClap} "The CLAP plug-in and its cabinet responses, in Common Files\CLAP."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionApp} "PELLMORA on its own, without a DAW, with a Start menu entry."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionPresets} "The factory presets, for the VST3 preset browser, in the all-users VST3 Presets folder."
!insertmacro MUI_FUNCTION_DESCRIPTION_END
