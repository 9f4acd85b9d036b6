# Sourced by the Windows scripts: the toolchain cache's folders (from its manifest) and where
# the Windows libraries' DLLs are, for deploying and for running the programs under Wine.
# Needs a complete cache (scripts/windows/toolchain.sh).

windows_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
windows_root="$(cd "$windows_scripts/../.." && pwd)"
windows_triplet=x86_64-w64-mingw32

if ! windows_manifest_text="$("$windows_scripts/toolchain.sh" --env)"; then
    return 1 2>/dev/null || exit 1
fi
eval "$(printf '%s\n' "$windows_manifest_text" | grep -E '^TASVEL_WINDOWS_[A-Z]+=')"

# The folders holding the DLLs the programs load: the libraries of the cache and the MinGW
# runtime of the cross compiler.
windows_dll_dirs() {
    echo "$TASVEL_WINDOWS_QT/bin"
    echo "$TASVEL_WINDOWS_SQLITE/bin"
    echo "$TASVEL_WINDOWS_LIBPQ/lib"
    echo "$TASVEL_WINDOWS_LIBPQ/bin"
    echo "$TASVEL_WINDOWS_OPENSSL/bin"
    dirname "$("$windows_triplet-g++-posix" -print-file-name=libstdc++-6.dll)"
    echo "/usr/$windows_triplet/lib"
}

# A Unix path as Wine sees it (drive Z: is the root).
windows_path() {
    local path
    path="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
    echo "Z:${path//\//\\}"
}
