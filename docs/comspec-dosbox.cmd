@echo off
rem An example COMSPEC for trevalo on Windows: the file commands (copy, del, ren) go to the
rem system's own cmd.exe, which has them with DOS's patterns, and any other line (the game) runs
rem in DOSBox with the current directory (the game directory) mounted as C:. trevalo starts it as
rem     comspec-dosbox.cmd /C "LINE"
rem DOSBox is TREVALO_EMULATOR when that is set, otherwise the 0.74-3 installer's folder.
rem Usage (cmd): set COMSPEC=C:\path\to\comspec-dosbox.cmd
setlocal
if /i not "%~1"=="/C" (
  echo usage: %~nx0 /C LINE 1>&2
  exit /b 1
)
set "line=%~2"
for /f "tokens=1" %%w in ("%line%") do set "word=%%w"
if /i "%word%"=="copy" goto file_command
if /i "%word%"=="del" goto file_command
if /i "%word%"=="ren" goto file_command
if not defined TREVALO_EMULATOR set "TREVALO_EMULATOR=%ProgramFiles(x86)%\DOSBox-0.74-3\DOSBox.exe"
"%TREVALO_EMULATOR%" -noconsole -c "mount c ." -c "c:" -c "%line%" -c "exit"
exit /b %errorlevel%
:file_command
"%SystemRoot%\System32\cmd.exe" /d /c %line%
exit /b %errorlevel%
