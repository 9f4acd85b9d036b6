#!/usr/bin/env bash
# The Windows toolchain: Debian's MinGW-w64 cross compiler, Wine and NSIS from the archive, and
# the libraries the program links (Qt base, SQLite, OpenSSL, libpq, GoogleTest) built for
# x86_64-w64-mingw32 from Debian's own source packages. Nothing comes from anywhere else.
#
#   scripts/windows/toolchain.sh            builds what is missing (the first time: about an hour)
#   scripts/windows/toolchain.sh --check    exit 0 when the cache is complete, else 1; no work
#   scripts/windows/toolchain.sh --env      prints the cache's shell variables (after a build)
#
# Each library goes to a folder of its own under the cache, named after its source version and
# a hash of the lines that build it, so a change to one recipe rebuilds that library only and a
# complete cache makes the script a no-op. The cache is ~/.cache/tasvel unless
# TASVEL_WINDOWS_CACHE names another folder.
set -euo pipefail
shopt -s inherit_errexit

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cache="${TASVEL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tasvel}"
triplet=x86_64-w64-mingw32
toolchain_file="$root/cmake/windows/mingw-w64-x86_64.cmake"
manifest="$cache/windows-toolchain.env"
jobs="$(nproc)"

HOST_PACKAGES=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine wine64 nsis
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
    cmake ninja-build make perl pkg-config dpkg-dev googletest tcl
    xvfb xauth
)

# The source packages, by the name apt knows them.
SOURCES=(qt6-base sqlite3 openssl postgresql-15)

say() { echo "toolchain: $*" >&2; }

# --- apt, with a private configuration so the machine's own sources stay as they are --------

apt_dir="$cache/windows-apt"
apt_opts=(
    -o "APT::Sandbox::User=root"
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache::pkgcache=$apt_dir/pkgcache.bin"
    -o "Dir::Cache::srcpkgcache=$apt_dir/srcpkgcache.bin"
)

apt_sources_ready() {
    [ -s "$apt_dir/sources.list" ] && compgen -G "$apt_dir/lists/*Sources*" >/dev/null
}

prepare_apt_sources() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
    cat >"$apt_dir/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
    if ! apt_sources_ready; then
        say "reading Debian's list of source packages"
        apt-get "${apt_opts[@]}" update -q >&2
    fi
}

# The versions of a source package the lists know, newest first.
source_versions() {
    apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null |
        awk -v name="$1" '/^Package: /{p=($2==name)} p && /^Version: /{print $2}' |
        sort -V -r -u
}

# Downloads and unpacks (patches applied) a source package into $src_dir: the newest version
# the archive serves whole (a mirror may lag behind its lists). Prints the version.
fetch_newest_source() {
    local name="$1" version download
    for version in $(source_versions "$name"); do
        if [ -f "$src_dir/$name-$version/.unpacked" ]; then
            echo "$version"
            return 0
        fi
        download="$src_dir/download-$name"
        rm -rf "$download" "$src_dir/$name-$version"
        mkdir -p "$download"
        say "fetching the source of $name $version"
        if (cd "$download" &&
            apt-get "${apt_opts[@]}" source --download-only "$name=$version" >&2 &&
            dpkg-source --no-check -x ./*.dsc "$src_dir/$name-$version" >&2); then
            rm -rf "$download"
            touch "$src_dir/$name-$version/.unpacked"
            echo "$version"
            return 0
        fi
        rm -rf "$download" "$src_dir/$name-$version"
        say "$name $version cannot be fetched whole; trying an earlier version"
    done
    say "no version of the source package $name could be fetched; is deb.debian.org reachable?"
    return 1
}

# The version of a source package to build: one whose library is already built by today's
# recipe (nothing to fetch), else the newest the archive serves.
choose_version() { # name recipe
    local version
    for version in $(source_versions "$1"); do
        if [ -f "$(component_dir "$1" "$version" "$2")/.complete" ]; then
            echo "$version"
            return 0
        fi
    done
    fetch_newest_source "$1"
}

install_host_packages() {
    # shellcheck source=../packages.sh
    source "$root/scripts/packages.sh"
    ensure_packages "${HOST_PACKAGES[@]}"
}

# --- the recipes: each builds one library from its unpacked source into $prefix -------------

build_openssl() { # src prefix
    local src="$1" prefix="$2"
    cd "$src"
    # The mingw64 target, cross-compiled; shared libraries so libpq and the program share one.
    CC="$triplet-gcc-posix" AR="$triplet-ar" RANLIB="$triplet-ranlib" RC="$triplet-windres" \
        ./Configure mingw64 shared no-tests --prefix="$prefix" \
        --libdir=lib --openssldir="$prefix/ssl" >&2
    make -j "$jobs" build_libs >&2
    make install_dev install_runtime_libs >&2
}

build_sqlite() { # src prefix
    local src="$1" prefix="$2" host="$1/build-host"
    rm -rf "$host"
    mkdir -p "$host" "$prefix/bin" "$prefix/lib/pkgconfig" "$prefix/include"
    cd "$host"
    # The amalgamation is made by the host's tools; only the library is compiled for Windows,
    # with the options of Debian's own library, so a register's bytes come out the same.
    "$src/configure" --disable-tcl --disable-readline >&2
    make sqlite3.c sqlite3.h >&2
    # shellcheck disable=SC2046
    "$triplet-gcc-posix" -O2 -fno-strict-aliasing $(sqlite_debian_cflags "$src") \
        -DSQLITE_ENABLE_FTS4 -DSQLITE_ENABLE_FTS5 \
        -shared -o "$prefix/bin/sqlite3.dll" sqlite3.c \
        -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a" >&2
    cp sqlite3.h "$src/src/sqlite3ext.h" "$prefix/include/"
    local version
    version="$(cat "$src/VERSION")"
    cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}

# The -D options of Debian's own build of the library, read from its rules (its configure
# options --enable-fts4 and --enable-fts5 are added where the library is compiled).
sqlite_debian_cflags() {
    awk '/^export CFLAGS \+=/{on=1} on{print} on && !/\\$/{on=0}' "$1/debian/rules" |
        grep -o -- '-DSQLITE_[A-Za-z0-9_=]*' | tr '\n' ' '
}

build_libpq() { # src prefix openssl_prefix
    local src="$1" prefix="$2" ssl="$3" build="$1/build-windows"
    rm -rf "$build"
    mkdir -p "$build"
    cd "$build"
    "$src/configure" --host="$triplet" --build="$(gcc -dumpmachine)" \
        --prefix="$prefix" --with-openssl --without-readline --without-zlib --without-icu \
        --without-llvm --without-gssapi --without-ldap --disable-nls \
        CC="$triplet-gcc-posix" \
        CPPFLAGS="-I$ssl/include" LDFLAGS="-L$ssl/lib" >&2
    make -C src/include -j "$jobs" >&2
    make -C src/common -j "$jobs" >&2
    make -C src/port -j "$jobs" >&2
    make -C src/interfaces/libpq -j "$jobs" >&2
    make -C src/interfaces/libpq install >&2
    make -C src/include install >&2
    make -C src/bin/pg_config install >&2 || true
}

build_googletest() { # src prefix
    local src="$1" prefix="$2" build
    build="$(mktemp -d)"
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -Dgtest_disable_pthreads=OFF -DBUILD_SHARED_LIBS=OFF >&2
    cmake --build "$build" -j "$jobs" >&2
    cmake --install "$build" >&2
    rm -rf "$build"
}

build_qt() { # src prefix
    local src="$1" prefix="$2" build="$1/build-windows"
    rm -rf "$build"
    # Shared, Release, the bundled third-party libraries, and only the modules the program
    # uses. Debian's source drops the tablet SDK header, so tablet events are off; the Windows
    # platform plugin needs OpenGL (dynamic), so it stays on.
    cmake -S "$src" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF \
        -DFEATURE_icu=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_doubleconversion=OFF >&2
    say "building Qt: about 1,150 steps, 30 to 60 minutes on two cores"
    cmake --build "$build" -j "$jobs" >&2
    cmake --install "$build" >&2
    rm -rf "$build"
}

# --- the cache -------------------------------------------------------------------------------

# A component's folder: its name, version and a hash of its recipe and the toolchain file.
component_dir() { # name version recipe
    local hash
    hash=$({ declare -f "$3"; cat "$toolchain_file"; echo "$triplet"; } | sha256sum | cut -c1-12)
    echo "$cache/windows-$1-${2//[^A-Za-z0-9.+-]/_}-$hash"
}

# Builds one component unless its folder is complete; prints the folder.
ensure_component() { # name version recipe src [extra args...]
    local name="$1" version="$2" recipe="$3" src="$4"
    shift 4
    local dir log started
    dir="$(component_dir "$name" "$version" "$recipe")"
    if [ -f "$dir/.complete" ]; then
        say "$name $version: ready in $dir"
        echo "$dir"
        return 0
    fi
    rm -rf "$dir"
    mkdir -p "$cache/windows-logs"
    log="$cache/windows-logs/$name.log"
    started=$(date +%s)
    say "$name $version: building (log: $log)"
    if ! ("$recipe" "$src" "$dir" "$@") >"$log" 2>&1; then
        say "$name $version: the build failed; the last lines of $log:"
        tail -n 30 "$log" >&2
        exit 1
    fi
    echo "$name $version built in $(($(date +%s) - started)) s" >"$dir/.complete"
    say "$name $version: built in $(($(date +%s) - started)) s"
    echo "$dir"
}

write_manifest() {
    cat >"$manifest.tmp" <<EOF
# Written by scripts/windows/toolchain.sh; the folders of the last complete build.
TASVEL_WINDOWS_QT=$qt_dir
TASVEL_WINDOWS_SQLITE=$sqlite_dir
TASVEL_WINDOWS_OPENSSL=$openssl_dir
TASVEL_WINDOWS_LIBPQ=$libpq_dir
TASVEL_WINDOWS_GTEST=$gtest_dir
TASVEL_WINDOWS_VERSIONS="${versions[*]}"
EOF
    mv "$manifest.tmp" "$manifest"
}

# The manifest's variable of a component.
manifest_key() {
    case "$1" in
    qt6-base) echo QT ;;
    sqlite3) echo SQLITE ;;
    openssl) echo OPENSSL ;;
    postgresql-15) echo LIBPQ ;;
    googletest) echo GTEST ;;
    esac
}

recipe_of() {
    case "$1" in
    qt6-base) echo build_qt ;;
    sqlite3) echo build_sqlite ;;
    openssl) echo build_openssl ;;
    postgresql-15) echo build_libpq ;;
    googletest) echo build_googletest ;;
    *) return 1 ;;
    esac
}

# The manifest's folders exist, are complete and were built by today's recipes.
check() {
    [ -f "$manifest" ] || return 1
    # shellcheck disable=SC1090
    source "$manifest"
    local name version recipe var dir
    for entry in $TASVEL_WINDOWS_VERSIONS; do
        name="${entry%%=*}"
        version="${entry#*=}"
        recipe="$(recipe_of "$name")" || return 1
        var="TASVEL_WINDOWS_$(manifest_key "$name")"
        dir="${!var}"
        [ "$dir" = "$(component_dir "$name" "$version" "$recipe")" ] || return 1
        [ -f "$dir/.complete" ] || return 1
    done
    command -v "$triplet-g++-posix" >/dev/null && command -v wine >/dev/null &&
        command -v makensis >/dev/null
}

build_all() {
    local started
    started=$(date +%s)
    mkdir -p "$cache"
    install_host_packages
    prepare_apt_sources
    src_dir="$cache/windows-src"
    mkdir -p "$src_dir"

    versions=()
    declare -A version_of
    local name recipe
    for name in "${SOURCES[@]}"; do
        recipe="$(recipe_of "$name")"
        version_of[$name]="$(choose_version "$name" "$recipe")"
        versions+=("$name=${version_of[$name]}")
    done
    local gtest_version
    gtest_version="$(dpkg-query -W -f='${Version}' googletest)"
    versions+=("googletest=$gtest_version")

    build_component() { # name [extra...]
        local n="$1" v
        shift
        v="${version_of[$n]}"
        ensure_component "$n" "$v" "$(recipe_of "$n")" "$src_dir/$n-$v" "$@"
    }

    # Qt first: it is most of the time, and the rest can be mended while it is kept.
    qt_dir="$(build_component qt6-base)"
    openssl_dir="$(build_component openssl)"
    libpq_dir="$(build_component postgresql-15 "$openssl_dir")"
    sqlite_dir="$(build_component sqlite3)"
    gtest_dir="$(ensure_component googletest "$gtest_version" build_googletest /usr/src/googletest)"
    write_manifest
    say "complete in $(($(date +%s) - started)) s: $manifest"
}

case "${1:-}" in
--check) check ;;
--env)
    check || { say "the cache is not complete; run $0 first"; exit 1; }
    cat "$manifest"
    ;;
"")
    if check; then
        say "complete: $manifest"
    else
        build_all
    fi
    ;;
*)
    echo "usage: $0 [--check | --env]" >&2
    exit 2
    ;;
esac
