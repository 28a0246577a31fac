; The setup file of the configurator for 64-bit Windows. scripts/package-windows passes:
;   VERSION  the program's version (1.0.0)
;   STAGE    the folder holding everything that is installed
;   OUTFILE  the setup file to write
; A 64-bit setup program, as the programs it installs (it needs no 32-bit Windows layer).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!define PRODUCT "Конфигуратор Tarvik-8.80L(Vorn)"
!define REGKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Konfigurator"
!define PROGID "Konfigurator.tarvik880c"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Lum\${PRODUCT}"
InstallDirRegKey HKLM "${REGKEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Программа работает только в 64-разрядной Windows."
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Программа" SecMain
  SectionIn RO
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\konfigurator.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\Что нового.lnk" "$INSTDIR\release_notes.txt"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\Удалить.lnk" "$INSTDIR\uninstall.exe"

  ; A double-clicked .tarvik880c opens in the window.
  WriteRegStr HKLM "Software\Classes\.tarvik880c" "" "${PROGID}"
  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "Файл конфигурации Tarvik-8.80L(Vorn)"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\konfigurator.exe,0"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\konfigurator.exe" "%1"'

  WriteRegStr HKLM "${REGKEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${REGKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${REGKEY}" "Publisher" "Lum"
  WriteRegStr HKLM "${REGKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${REGKEY}" "DisplayIcon" "$INSTDIR\konfigurator.exe"
  WriteRegStr HKLM "${REGKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${REGKEY}" "NoModify" 1
  WriteRegDWORD HKLM "${REGKEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  RMDir /r "$SMPROGRAMS\${PRODUCT}"
  ; The file type is removed only while it still names this program.
  ReadRegStr $0 HKLM "Software\Classes\.tarvik880c" ""
  StrCmp $0 "${PROGID}" 0 +2
    DeleteRegKey HKLM "Software\Classes\.tarvik880c"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  DeleteRegKey HKLM "${REGKEY}"
  ; Only what setup put there: the user's settings and configurations live elsewhere.
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\translations"
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\release_notes.txt"
  Delete "$INSTDIR\README.txt"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES64\Lum"
SectionEnd
