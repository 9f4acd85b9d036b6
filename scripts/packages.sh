# Debian packages the project needs, grouped by what needs them.
# Sourced by run.sh and test.sh.

BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-translations-l10n libgl-dev
    libsqlite3-dev libpq-dev
    fonts-liberation fonts-dejavu-core
)

TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    sqlite3
    postgresql
    cups cups-client cups-filters cups-ipp-utils poppler-utils
    xvfb xauth x11-xkb-utils xdotool
    clang libclang-rt-14-dev
)

# ./package.sh: CPack computes the package's dependencies with dpkg-shlibdeps, which needs
# file(1) to find the programs among the installed files.
PACKAGE_PACKAGES=(
    dpkg-dev file xz-utils
)

# What test.sh's packaging checks use to judge the package (a missing one is skipped).
PACKAGE_TEST_PACKAGES=(
    desktop-file-utils appstream lintian fakeroot man-db groff librsvg2-bin
)

RUN_PACKAGES=(
    xvfb xauth
)

# Installs the given packages when any of them is missing: as root directly, through sudo
# when it works without a password prompt, otherwise prints the install line and fails.
ensure_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "note: not a Debian system; make sure these are installed: $*" >&2
        return 0
    fi
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local line="apt-get install -y --no-install-recommends ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo="sudo"
        else
            echo "Missing packages: ${missing[*]}" >&2
            echo "Install them as root with:" >&2
            echo "  apt-get update && $line" >&2
            return 1
        fi
    fi
    echo "Installing: ${missing[*]}" >&2
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
    $sudo env DEBIAN_FRONTEND=noninteractive $line >&2
}
