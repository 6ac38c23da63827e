# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer, built by scripts/package.sh with makensis. Defines it expects:
#   VERSION  the product version        STAGE  the folder holding the files to install
#   OUTFILE  the installer to write     CLAP   set when STAGE holds MurmexDelay.clap
# The VST3 bundle goes into Common Files\VST3 and the CLAP file into Common Files\CLAP, where
# hosts look for them; the VST2 library goes into a folder the user chooses (the directory
# page). The uninstaller is listed among the installed programs and never touches the user's
# presets or settings. "/S" installs silently, "/D=FOLDER" (last) sets the VST2 folder.
# A 64-bit installer: it runs where the 64-bit plug-in does, and sees the 64-bit folders and
# registry.
Target amd64-unicode
!include "MUI2.nsh"

!define PRODUCT "MurmexDelay"
!define PUBLISHER "ZarnikDale"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define PRODUCT_KEY "Software\${PUBLISHER}\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$COMMONFILES64\VST2"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipFolderWithoutVst2
!define MUI_DIRECTORYPAGE_TEXT_TOP "Folder for the VST2 plug-in (MurmexDelay.dll). Your VST2 host must scan this folder."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST2 plug-in folder"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "VST3 plug-in" SectionVst3
  SectionIn RO
  SetOutPath "$COMMONFILES64\VST3"
  File /r "${STAGE}\${PRODUCT}.vst3"
SectionEnd

!ifdef CLAP
Section "CLAP plug-in" SectionClap
  SetOutPath "$COMMONFILES64\CLAP"
  File "${STAGE}\${PRODUCT}.clap"
  WriteRegStr HKLM "${PRODUCT_KEY}" "ClapFolder" "$COMMONFILES64\CLAP"
SectionEnd
!endif

Section "VST2 plug-in" SectionVst2
  SetOutPath "$INSTDIR"
  File "${STAGE}\${PRODUCT}.dll"
  WriteRegStr HKLM "${PRODUCT_KEY}" "Vst2Folder" "$INSTDIR"
SectionEnd

Section "-Uninstaller"
  SetOutPath "$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\README.txt"
  WriteUninstaller "$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionVst3} "The VST3 plug-in, in Common Files\VST3."
!ifdef CLAP
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionClap} "The CLAP plug-in, in Common Files\CLAP."
!endif
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionVst2} "The VST2 plug-in, in a folder of your choice."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function SkipFolderWithoutVst2
  ${IfNot} ${SectionIsSelected} ${SectionVst2}
    Abort
  ${EndIf}
FunctionEnd

# Only what the installer wrote; the presets the editor copied into the user's documents and
# the user's own presets and settings stay.
Section "Uninstall"
  RMDir /r "$COMMONFILES64\VST3\${PRODUCT}.vst3"
  RMDir "$COMMONFILES64\VST3"
  ReadRegStr $0 HKLM "${PRODUCT_KEY}" "ClapFolder"
  ${If} $0 != ""
    Delete "$0\${PRODUCT}.clap"
    RMDir "$0"
  ${EndIf}
  ReadRegStr $0 HKLM "${PRODUCT_KEY}" "Vst2Folder"
  ${If} $0 != ""
    Delete "$0\${PRODUCT}.dll"
    RMDir "$0"
  ${EndIf}
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES64\${PUBLISHER}"
  DeleteRegKey HKLM "${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${PUBLISHER}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
