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

# Plugins: the Windows platform (the window, and the printouts of tasvel-cli-print) and the
# Windows style of the desktop.
qt_plugins="$TASVEL_WINDOWS_QT/plugins"
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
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

# Windows names DLLs in any case: the ones at hand, by their name in lower case.
declare -A available
while read -r dir; do
    [ -d "$dir" ] || continue
    for dll in "$dir"/*.dll; do
        [ -f "$dll" ] || continue
        name="$(basename "$dll")"
        [ -n "${available[${name,,}]:-}" ] || available[${name,,}]="$dll"
    done
done < <(windows_dll_dirs)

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
        source_dll="${available[$key]:-}"
        if [ -n "$source_dll" ]; then
            cp "$source_dll" "$staging/$(basename "$source_dll")"
            pending+=("$staging/$(basename "$source_dll")")
        else
            system_dlls+=("$dll")
        fi
    done < <(imports "$file")
done
echo "deploy: Windows' own DLLs the programs import: ${system_dlls[*]}" >&2
