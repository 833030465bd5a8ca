; The Windows installer, a 64-bit program like those it installs: the window
; program and its uninstaller in the program folder, a Start-menu entry for
; all users, and the screensaver in System32, where the Screen Saver
; Settings list it.
; Made by makensis with -DVERSION=, -DPROGRAMS= (the folder holding
; zenthar.exe, zenthar.scr, COPYRIGHT.txt and README.txt) and -DOUTFILE=.
Target amd64-unicode

Name "Zenthar"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Zenthar"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Zenthar"
VIAddVersionKey /LANG=1033 "FileDescription" "Zenthar Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 The Zenthar developers"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zenthar"
!define SETTINGS_KEY "Software\Local AppWizard-Generated Applications\Zenthar"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles
LicenseData "${PROGRAMS}/COPYRIGHT.txt"

Section "Zenthar"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${PROGRAMS}/zenthar.exe"
    File "${PROGRAMS}/COPYRIGHT.txt"
    File "${PROGRAMS}/README.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Zenthar.lnk" "$INSTDIR\zenthar.exe" "" "$INSTDIR\zenthar.exe" 0

    SetOutPath "$SYSDIR"
    File "${PROGRAMS}/zenthar.scr"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Zenthar"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Zenthar developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zenthar.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Zenthar.lnk"
    Delete "$SYSDIR\zenthar.scr"
    Delete "$INSTDIR\zenthar.exe"
    Delete "$INSTDIR\COPYRIGHT.txt"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ; The screensaver's settings, and the settings key if nothing else is
    ; under it.
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Local AppWizard-Generated Applications"
SectionEnd
