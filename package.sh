#!/usr/bin/env bash
# Builds the Debian package of the program from the sources: a Release build in build/release
# (the one ./run.sh uses, so an earlier build is reused) and `cpack -G DEB`.
#   ./package.sh          writes tasvel_<version>_amd64.deb into this folder
#   ./package.sh DIR      writes it into DIR instead
# Then: apt install ./tasvel_<version>_amd64.deb
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/scripts/packages.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

out="$(mkdir -p "${1:-$here}" && cd "${1:-$here}" && pwd)"
build="$here/build/release"
# Files and folders of the package get the usual modes (0644, 0755) whatever the user's umask.
umask 022

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTASVEL_BUILD_TESTS=OFF -DTASVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

staging="$build/package"
rm -rf "$staging"
(cd "$build" && cpack -G DEB -B "$staging" >/dev/null)
deb="$(find "$staging" -maxdepth 1 -name 'tasvel_*.deb' -print -quit)"
if [ -z "$deb" ]; then
    echo "package.sh: cpack made no package; see $staging" >&2
    exit 1
fi
cp "$deb" "$out/"
echo "$out/$(basename "$deb")"
