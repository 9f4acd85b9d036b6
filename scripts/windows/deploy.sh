#!/usr/bin/env bash
# Gathers the cross-built programs with exactly what they load into one folder that runs on
# its own on Windows: the programs, the DLLs they import (found by reading their import tables,
# then those of each DLL found, until nothing new is named), the Qt plugins the program loads,
# Qt's Spanish texts and a qt.conf that points Qt at them.
#   scripts/windows/deploy.sh BUILD_DIR STAGING_DIR
set -euo pipefail
# shellcheck source=env.sh
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

build="$1"
staging="$2"
rm -rf "$staging"
mkdir -p "$staging"

cp "$build/app/tasvel.exe" "$build/cli/tasvel-cli.exe" "$build/cli/tasvel-cli-print.exe" "$staging/"

# Plugins: the Windows platform (the window), the offscreen platform (tasvel-cli-print draws
# its printouts without a display) and the Windows style of the desktop.
qt_plugins="$TASVEL_WINDOWS_QT/plugins"
for plugin in platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll; do
    mkdir -p "$staging/plugins/$(dirname "$plugin")"
    cp "$qt_plugins/$plugin" "$staging/plugins/$plugin"
done

mkdir -p "$staging/translations"
cp /usr/share/qt6/translations/qtbase_es.qm "$staging/translations/"
# Qt looks for plugins and translations beside the programs.
printf '[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n' >"$staging/qt.conf"

# The DLLs named by a program's or DLL's import table.
imports() {
    "$windows_triplet-objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

mapfile -t dll_dirs < <(windows_dll_dirs)
find_dll() {
    local dir
    for dir in "${dll_dirs[@]}"; do
        if [ -f "$dir/$1" ]; then
            echo "$dir/$1"
            return 0
        fi
    done
    return 1
}

declare -A seen
pending=()
while IFS= read -r -d '' file; do
    pending+=("$file")
done < <(find "$staging" -name '*.exe' -print0 -o -name '*.dll' -print0)
system_dlls=()
while [ ${#pending[@]} -gt 0 ]; do
    file="${pending[0]}"
    pending=("${pending[@]:1}")
    while IFS= read -r dll; do
        key="${dll,,}"
        [ -n "${seen[$key]:-}" ] && continue
        seen[$key]=1
        if source_dll="$(find_dll "$dll")"; then
            cp "$source_dll" "$staging/$dll"
            pending+=("$staging/$dll")
        else
            system_dlls+=("$dll")
        fi
    done < <(imports "$file")
done
echo "deploy: Windows' own DLLs the programs import: ${system_dlls[*]}" >&2
