; The Windows installer: makensis -DVERSION=... -DPACKAGE_DIR=... -DOUTFILE=... installer.nsi
; (tools/windows/build.sh runs it). Installed for the current user, so no administrator
; is needed; the Start-menu entry starts the wizard in a folder of its own under the
; user's profile, where the import file then lands. Documents and the Desktop would not
; do: Controlled Folder Access guards them and refuses the program the file there.
; A 64-bit installer for the 64-bit program (and for Wine without 32-bit support).
Target amd64-unicode
!include "MUI2.nsh"

!define PRODUCT "Fixora Online - Eksport z DRUV"
!define SHORT "Fixora DRUV Export"
; The working folder of the Start-menu entry: created here, kept by the uninstaller with
; the import files in it.
!define EXPORT_FOLDER "$PROFILE\Fixora Online eksport"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\fixora-druv-export"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${SHORT}"
InstallDirRegKey HKCU "Software\${SHORT}" "InstallDir"
RequestExecutionLevel user
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1045 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1045 "FileDescription" "${PRODUCT} - instalator"
VIAddVersionKey /LANG=1045 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1045 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1045 "CompanyName" "Fixora Online"
VIAddVersionKey /LANG=1045 "LegalCopyright" "Fixora Online"

!define MUI_ICON "${PACKAGE_DIR}\fixora-druv-export.ico"
!define MUI_UNICON "${PACKAGE_DIR}\fixora-druv-export.ico"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\fixora-druv-export.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Polish"

Section "Install"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File /r "${PACKAGE_DIR}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKCU "Software\${SHORT}" "InstallDir" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Fixora Online"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\fixora-druv-export.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; The shortcut's working folder is the current output path, which SetOutPath creates.
    SetOutPath "${EXPORT_FOLDER}"
    CreateDirectory "$SMPROGRAMS\${SHORT}"
    CreateShortCut "$SMPROGRAMS\${SHORT}\${PRODUCT}.lnk" "$INSTDIR\fixora-druv-export.exe"
    CreateShortCut "$SMPROGRAMS\${SHORT}\Odinstaluj.lnk" "$INSTDIR\uninstall.exe"
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\${SHORT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${SHORT}\Odinstaluj.lnk"
    RMDir "$SMPROGRAMS\${SHORT}"
    ; Only what the installer put there; the export folder and its import files stay.
    RMDir /r "$INSTDIR\platforms"
    RMDir /r "$INSTDIR\styles"
    RMDir /r "$INSTDIR\translations"
    RMDir /r "$INSTDIR\licenses"
    Delete "$INSTDIR\*.exe"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\*.txt"
    Delete "$INSTDIR\*.ico"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "Software\${SHORT}"
SectionEnd
