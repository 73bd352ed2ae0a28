; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer. For the current user without administrator rights by default; for
; every account of the computer with /ALLUSERS (run as administrator; a school room), also
; silently with /S. The uninstaller removes the program only: every user's packs and progress
; (%APPDATA%\wordstudy) and the school's packs (%PROGRAMDATA%\wordstudy) stay.
;   makensis -DVERSION=x.y.z -DSTAGE=folder -DOUTFILE=setup.exe wordstudy.nsi
; The program is 64-bit, and so is the installer (Wine then needs no 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define NAME "蓝桔英语单词听读"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\wordstudy"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\wordstudy"
ShowInstDetails nevershow

Var allUsers

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!macro ChooseScope
  StrCpy $allUsers 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    StrCpy $allUsers 1
  ${EndIf}
!macroend

Function .onInit
  SetRegView 64
  !insertmacro ChooseScope
  ${If} $allUsers == 1
    UserInfo::GetAccountType
    Pop $R2
    ${If} $R2 != "Admin"
      MessageBox MB_ICONSTOP "为所有用户安装需要管理员权限。" /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
    SetShellVarContext all
    StrCpy $INSTDIR "$PROGRAMFILES64\wordstudy"
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section
  ; Always a folder of its own (also for /D=), which the uninstaller removes whole.
  ${GetFileName} "$INSTDIR" $R4
  ${If} $R4 != "wordstudy"
    StrCpy $INSTDIR "$INSTDIR\wordstudy"
  ${EndIf}
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\wordstudy.exe"
  ${If} $allUsers == 1
    StrCpy $R3 HKLM
    WriteRegStr HKLM "${KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /ALLUSERS'
    WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /ALLUSERS /S'
    WriteRegDWORD HKLM "${KEY}" "NoModify" 1
  ${Else}
    WriteRegStr HKCU "${KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  ${EndIf}
SectionEnd

Function un.onInit
  SetRegView 64
  !insertmacro ChooseScope
  ; Started from its folder without /ALLUSERS: the machine's entry says whose it is.
  ReadRegStr $R5 HKLM "${KEY}" "InstallLocation"
  ${If} $R5 == $INSTDIR
    StrCpy $allUsers 1
  ${EndIf}
  ${If} $allUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; The program's own folder only: what the installer put there, and the run's leftovers.
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\uninstall.exe"
  RMDir /r "$INSTDIR"
  ${If} $allUsers == 1
    DeleteRegKey HKLM "${KEY}"
  ${Else}
    DeleteRegKey HKCU "${KEY}"
  ${EndIf}
SectionEnd
