; The installer of Pernoxa for Windows: tasvel-<version>-setup.exe.
; Made by package-windows.sh, which defines VERSION, STAGING (the folder of the program with
; its libraries), FILES (the uninstaller's list of those files), ICON and OUTFILE. It installs
; for the user who runs it, without administrator rights, into %LOCALAPPDATA%\Programs\Pernoxa,
; with a Start-menu entry "Pernoxa" that starts the program in the folder of the register.
; The uninstaller removes the program only: the register, its copies and the settings stay
; where they are.
;
; Silent:  tasvel-<version>-setup.exe /S [/REGISTRO=C:\Recepcion] [/D=C:\Programas\Pernoxa]

; A 64-bit installer for a 64-bit program (and for Wine without its 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Pernoxa"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define PRODUCT_KEY "Software\Tarvenix\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${PRODUCT_KEY}" "InstallDir"
BrandingText "Tarvenix"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=3082 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=3082 "CompanyName" "Tarvenix"
VIAddVersionKey /LANG=3082 "FileDescription" "Instalador de ${PRODUCT}"
VIAddVersionKey /LANG=3082 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=3082 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=3082 "LegalCopyright" "Copyright 2016-2026 Tarvenix"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

; The folder of the register: where the program starts, so datos.nxd and its copies are there.
Var RegisterFolder

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "Carpeta del registro"
!define MUI_PAGE_HEADER_SUBTEXT "Dónde se guardan las estancias (datos.nxd) y sus copias."
!define MUI_DIRECTORYPAGE_TEXT_TOP "El programa guarda el registro datos.nxd en esta carpeta y hace sus copias en su subcarpeta copias. Si ya usaba el programa, elija la carpeta donde está su registro: se seguirá usando tal como está."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Carpeta del registro"
!define MUI_DIRECTORYPAGE_VARIABLE $RegisterFolder
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tasvel.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Spanish"

Function .onInit
    ; The folder chosen at an earlier installation, else Documents\Pernoxa; /REGISTRO= wins.
    ReadRegStr $RegisterFolder HKCU "${PRODUCT_KEY}" "RegisterFolder"
    StrCmp $RegisterFolder "" 0 +2
        StrCpy $RegisterFolder "$DOCUMENTS\${PRODUCT}"
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/REGISTRO=" $1
    IfErrors +2
        StrCpy $RegisterFolder $1
FunctionEnd

Section "Pernoxa" SecProgram
    SetOutPath "$INSTDIR"
    File /r "${STAGING}\*.*"
    WriteUninstaller "$INSTDIR\desinstalar.exe"

    CreateDirectory "$RegisterFolder"
    ; The shortcut's "Start in" folder is the current output path.
    SetOutPath "$RegisterFolder"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tasvel.exe" "" "$INSTDIR\tasvel.exe" 0 \
        SW_SHOWNORMAL "" "Impuesto del turismo sostenible"
    SetOutPath "$INSTDIR"

    WriteRegStr HKCU "${PRODUCT_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr HKCU "${PRODUCT_KEY}" "RegisterFolder" "$RegisterFolder"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tarvenix"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tasvel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The program's files only: the register, its copies and the settings under
; HKCU\Software\Tarvenix\tasvel stay.
Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    ; Exactly the files the installer put there, never the whole folder: a register kept in
    ; the program's folder stays.
    !include "${FILES}"
    Delete "$INSTDIR\desinstalar.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegValue HKCU "${PRODUCT_KEY}" "InstallDir"
SectionEnd
