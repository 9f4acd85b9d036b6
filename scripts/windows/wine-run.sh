#!/usr/bin/env bash
# Runs a Windows program of the build tree under Wine, finding the DLLs of the toolchain cache
# on Wine's PATH: the emulator CMake and CTest use for the cross-built tests.
#   scripts/windows/wine-run.sh PROGRAM.exe [ARGS...]
# Wine's prefix is $WINEPREFIX, or a folder of its own under the cache; its messages are off.
set -euo pipefail
# shellcheck source=env.sh
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

export WINEDEBUG="${WINEDEBUG:--all}"
export WINEPREFIX="${WINEPREFIX:-$(dirname "$TASVEL_WINDOWS_QT")/windows-wineprefix}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
path=""
while read -r dir; do
    [ -d "$dir" ] && path="${path:+$path;}$(windows_path "$dir")"
done < <(windows_dll_dirs)
export WINEPATH="$path${WINEPATH:+;$WINEPATH}"
# The tests draw on Qt's offscreen platform, whose font database on Windows reads the fonts of
# one folder: the ones the Linux tests draw with.
export QT_QPA_FONTDIR="${QT_QPA_FONTDIR:-$(windows_path /usr/share/fonts/truetype/liberation)}"
exec wine "$@"
