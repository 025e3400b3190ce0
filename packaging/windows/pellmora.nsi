; PELLMORA's Windows installer. scripts/build-windows.sh compiles it with Debian's makensis from
; the folder it stages for the zip and the list of that folder's files (write-file-lists.sh):
;   makensis -DVERSION=x.y.z -DSTAGE=<staged folder> -DFILE_LIST=<files.nsh> -DOUTFILE=<setup.exe> pellmora.nsi
; Each format goes where its hosts look for it. The installer and the uninstaller remove only the
; files an install put there, by name, and then the folders it made, each only once it is empty:
; whatever else a folder holds (the player's own files) stays, and so does the folder.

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
!define VST3_FOLDER "$COMMONFILES64\VST3"
!define CLAP_FOLDER "$COMMONFILES64\CLAP"
!define PRESET_FOLDER "$APPDATA\VST3 Presets\${MAKER}\${PRODUCT}"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

!include "${FILE_LIST}"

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
!define MUI_COMPONENTSPAGE_TEXT_TOP "Tick the parts to install. An earlier install of ${PRODUCT} is removed first, all of it: a part not ticked here is gone afterwards. Your own responses, presets and settings stay."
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
; The operations on write-file-lists.sh's lists: root is where the component goes, folder the
; sub-folder below it ("" or "\sub\folder"), staged the file's path in the staged folder.
!macro InstallStagedFile root folder name staged
    SetOutPath "${root}${folder}"
    File "${STAGE}/${staged}"
!macroend

!macro DeleteInstalledFile root folder name staged
    Delete "${root}${folder}\${name}"
!macroend

; RMDir without /r removes a folder only when it is empty.
!macro DeleteFolderIfEmpty folder
    RMDir "${folder}"
!macroend

!macro InstallComponent component root
    !insertmacro PELLMORA_FOR_EACH_FILE_OF_${component} InstallStagedFile "${root}"
!macroend

!macro RemoveComponent component root
    !insertmacro PELLMORA_FOR_EACH_FILE_OF_${component} DeleteInstalledFile "${root}"
    !insertmacro PELLMORA_FOR_EACH_FOLDER_OF_${component} DeleteFolderIfEmpty "${root}"
!macroend

; Adds a chosen component's size (in KB, known when the installer was compiled) to $1.
!macro AddSizeIfSelected section
    ${If} ${SectionIsSelected} ${section}
        SectionGetSize ${section} $2
        IntOp $1 $1 + $2
    ${EndIf}
!macroend

; Everything an install of this version puts on the machine, with the app in the folder given.
; The shared VST3 and CLAP folders stay for other plug-ins.
!macro RemoveInstalledFiles appFolder
    !insertmacro RemoveComponent VST3 "${VST3_FOLDER}"
    !insertmacro RemoveComponent CLAP "${CLAP_FOLDER}"

    !insertmacro RemoveComponent App "${appFolder}"
    Delete "${appFolder}\${UNINSTALLER}"
    RMDir "${appFolder}"
    Delete "${SHORTCUT}"

    !insertmacro RemoveComponent Presets "${PRESET_FOLDER}"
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
; An earlier install, wherever its app went, is removed first by its own uninstaller, which knows
; the files it put there: one copy of each file remains, and the components page says that a part
; not ticked this time goes too. Without its uninstaller, this version's names are removed.
Section "-Replace an earlier install"
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"

    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
        ; "_?=" runs it in its own folder and waits for it; it cannot delete itself while it runs.
        ClearErrors
        ExecWait '"$0\${UNINSTALLER}" /S _?=$0' $1

        ${If} ${Errors}
        ${OrIf} $1 != 0
            Abort "The earlier install in $0 could not be removed."
        ${EndIf}

        Delete "$0\${UNINSTALLER}"
        RMDir "$0"
    ${ElseIf} $0 != ""
        !insertmacro RemoveInstalledFiles "$0"
    ${EndIf}
SectionEnd

Section "VST3 plug-in" SectionVst3
    !insertmacro InstallComponent VST3 "${VST3_FOLDER}"
SectionEnd

Section "CLAP plug-in" SectionClap
    !insertmacro InstallComponent CLAP "${CLAP_FOLDER}"
SectionEnd

Section "Standalone app" SectionApp
    !insertmacro InstallComponent App "$INSTDIR"
    ; The entry starts the app in its own folder.
    SetOutPath "$INSTDIR"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\${PRODUCT}.exe"
SectionEnd

Section "Factory presets" SectionPresets
    !insertmacro InstallComponent Presets "${PRESET_FOLDER}"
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
