#!/usr/bin/env bash
# Builds the program for Windows on this Debian machine and makes its installer and a portable
# zip:
#   ./package-windows.sh          writes tasvel-<version>-setup.exe and tasvel-<version>-windows.zip
#   ./package-windows.sh DIR      writes them into DIR instead
# The first run builds the Windows toolchain (scripts/windows/toolchain.sh: about an hour on two
# cores); later runs reuse it. The cross build is build/windows (preset windows-mingw).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$(mkdir -p "${1:-$here}" && cd "${1:-$here}" && pwd)"

"$here/scripts/windows/toolchain.sh"
# shellcheck source=scripts/windows/env.sh
source "$here/scripts/windows/env.sh"
source "$here/scripts/packages.sh"
ensure_packages zip

build="$here/build/windows"
cmake --preset windows-mingw -S "$here" >/dev/null
cmake --build "$build" --target tasvel tasvel-cli tasvel-cli-print

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
staging="$build/staging/Pernoxa"
"$here/scripts/windows/deploy.sh" "$build" "$staging"

# The uninstaller removes exactly the files installed: one line per file, then the folders,
# deepest first.
files="$build/staging/uninstall-files.nsh"
(
    cd "$staging"
    find . -type f | sed 's|^\./||' | sort | while read -r f; do
        printf 'Delete "$INSTDIR\\%s"\n' "${f//\//\\}"
    done
    find . -mindepth 1 -type d | sed 's|^\./||' | sort -r | while read -r d; do
        printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"
    done
) >"$files"

setup="$out/tasvel-$version-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" -DSTAGING="$staging" -DFILES="$files" \
    -DICON="$here/dist/windows/tasvel.ico" -DOUTFILE="$setup" \
    "$here/dist/windows/tasvel.nsi" >&2

zip="$out/tasvel-$version-windows.zip"
rm -f "$zip"
(cd "$build/staging" && zip -qr -X "$zip" Pernoxa)

echo "$setup"
echo "$zip"
