#!/usr/bin/env bash
# The Windows suite: the program cross-built for Windows (build/windows) and run under Wine, in a
# Wine prefix of its own in a temporary folder, headless (a virtual display for the window).
#   scripts/windows/test.sh
# Needs the Windows toolchain (scripts/windows/toolchain.sh). It runs:
#   1. every cross-built test program, each once, leaving out the tests of what only Linux has,
#      with the server register's tests against a throwaway cluster reached over TCP with TLS;
#   2. the installer, installed silently into the prefix; the installed tasvel-cli.exe quotes,
#      saves, lists and totals; the installed tasvel.exe shows its About box on the display;
#   3. settings written in the registry as earlier versions wrote them are the ones used, and a
#      register written by the Windows build equals one written by the Linux build byte for byte;
#   4. a receipt printed by the Windows build on the default printer, a PDF queue of the tests'
#      own CUPS scheduler, read back as text.
# Exit status non-zero on any failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$root"

if ! "$here/toolchain.sh" --check; then
    echo "windows/test.sh: the Windows toolchain is not built; run scripts/windows/toolchain.sh" >&2
    exit 2
fi
# shellcheck source=env.sh
source "$here/env.sh"
source "$root/scripts/packages.sh"
ensure_packages xvfb xauth x11-utils fonts-wine imagemagick poppler-utils cups cups-client cups-filters \
    postgresql openssl zip sqlite3 libcups2

jobs="$(nproc)"
work="$(mktemp -d /tmp/tasvel-windows.XXXXXX)"
printer_dir=""
pg_dir=""
xvfb_pid=""
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$printer_dir" ] && "$root/scripts/test-printer.sh" stop "$printer_dir" || true
    [ -n "$pg_dir" ] && "$root/scripts/test-postgres.sh" stop "$pg_dir" || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() { # name command...
    local name="$1"
    shift
    if "$@"; then
        echo "PASSED  $name"
    else
        echo "FAILED  $name"
        failures=$((failures + 1))
    fi
}

# --- Wine: a prefix of its own, on a virtual display from its first start ------------------

display=99
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
echo "== Wine prefix $WINEPREFIX"
wineboot -i >/dev/null 2>&1
wineserver -p || true # stays up between the many short programs of the suite (already up: fine)
windows_user="$(wine cmd /c echo %USERNAME% 2>/dev/null | tr -d '\r')"
appdata="$WINEPREFIX/drive_c/users/$windows_user/AppData/Roaming"

# --- services: the print spooler and the database server ----------------------------------

if printer_dir=$("$root/scripts/test-printer.sh" start); then
    export CUPS_SERVER="$printer_dir/cups.sock"
else
    printer_dir=""
fi

pg_port=54339
if pg_dir=$("$root/scripts/test-postgres.sh" start); then
    "$root/scripts/test-postgres.sh" tcp "$pg_dir" "$pg_port"
    # Where libpq on Windows looks for the authority and the passwords: %APPDATA%\postgresql.
    mkdir -p "$appdata/postgresql"
    cp "$pg_dir/tcp/root.crt" "$pg_dir/tcp/pgpass.conf" "$appdata/postgresql/"
    export TASVEL_TEST_SERVER_DIR="$pg_dir"
    export TASVEL_TEST_SERVER_CONNINFO="host=localhost port=$pg_port sslmode=verify-full"
    export PGPASSFILE="$(windows_path "$appdata/postgresql/pgpass.conf")"
else
    pg_dir=""
fi

# --- 1. the test programs --------------------------------------------------------------------

echo "== build/windows"
# The compiler cache, where there is one, serves every clone of the project alike.
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$root"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake --preset windows-mingw -S "$root" "${launcher[@]}" >/dev/null
cmake --build build/windows -j "$jobs"

# Each test program runs once, whole: under Wine a program's start costs seconds, and CTest
# would start every program once per test. They run one after another, since the tests that use
# settings share the one registry branch.
# Linux-only: the program without a display (Windows always has one), file modes and the
# cluster's own guard (POSIX), saves killed by signals.
linux_only='-NoDisplay*:PrivateModes*:*PrivateModes*:TestCluster*:KillBurst*'
# Qt's Spanish texts where the test programs' Qt looks for them (its own translations folder),
# as the installed program has them beside it.
mkdir -p "$TASVEL_WINDOWS_QT/translations"
cp -u /usr/share/qt6/translations/qtbase_es.qm "$TASVEL_WINDOWS_QT/translations/"
run_test_programs() {
    local program name log status failed=0
    mkdir -p "$work/tests"
    while read -r program; do
        name="$(basename "$program" .exe)"
        log="$work/tests/$name.log"
        status=0
        (cd "$(dirname "$program")" && QT_QPA_PLATFORM=offscreen timeout 1200 \
            "$here/wine-run.sh" "$program" --gtest_filter="$linux_only" >"$log" 2>&1) ||
            status=$?
        echo "$name: $(grep -E '^\[  PASSED  \]' "$log" | tr -d '\r' || true) exit $status"
        if [ "$status" -ne 0 ]; then
            grep -E '^\[  FAILED  \]|: Failure|^Expected|^Which is|^  Actual' "$log" | tr -d '\r' |
                head -60 || true
            [ "$status" -eq 124 ] && echo "$name: stopped after 20 minutes: $(tail -n 3 "$log")"
            failed=1
        fi
    done < <(find "$root/build/windows/tests" -name '*_tests.exe' | sort)
    return "$failed"
}
# TASVEL_WINDOWS_INSTALLED_ONLY=1 leaves the test programs out: the installed program's checks only.
if [ -z "${TASVEL_WINDOWS_INSTALLED_ONLY:-}" ]; then
    check "test programs under Wine" run_test_programs
fi

# --- 2. the installer ------------------------------------------------------------------------

echo "== installer"
"$root/package-windows.sh" "$work/out" >"$work/package.log"
setup="$(ls "$work"/out/tasvel-*-setup.exe)"
# Not under Documents: Wine links the profile's Documents to this machine's home folder.
register_folder="C:\\Recepcion"
register_unix="$WINEPREFIX/drive_c/Recepcion"
wine "$setup" /S "/REGISTRO=$register_folder"
installed="$WINEPREFIX/drive_c/users/$windows_user/AppData/Local/Programs/Pernoxa"

installed_cli() {
    (cd "$register_unix" && wine "$installed/tasvel-cli.exe" "$@" | tr -d '\r')
}

installer_placed_everything() {
    [ -f "$installed/tasvel.exe" ] && [ -f "$installed/tasvel-cli.exe" ] &&
        [ -f "$installed/tasvel-cli-print.exe" ] && [ -f "$installed/desinstalar.exe" ] &&
        [ -d "$register_unix" ] &&
        [ -f "$WINEPREFIX/drive_c/users/$windows_user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Pernoxa.lnk" ]
}
check "installer: program, uninstaller, register folder and Start-menu entry" installer_placed_everything

cli_quotes_saves_lists_totals() {
    local quote saved listed totals
    quote="$(installed_cli quote --category 1 --persons 2 2016-07-10 2016-07-17)"
    grep -q "^Total: 30,80 €$" <<<"$quote" || { echo "$quote"; return 1; }
    saved="$(installed_cli save --ref A-12 --name "Peña Œuvre" --persons 2 --category 1 \
        2016-07-01 2016-07-05)"
    grep -q "^Registro: 1$" <<<"$saved" || { echo "$saved"; return 1; }
    listed="$(installed_cli list)"
    grep -q "| A-12 | Peña Œuvre | 01/07/2016 | 05/07/2016 | 2 |" <<<"$listed" || { echo "$listed"; return 1; }
    totals="$(installed_cli totals --by quarter --format csv)"
    grep -q "2016-3T" <<<"$totals" || { echo "$totals"; return 1; }
    [ -f "$register_unix/datos.nxd" ]
}
check "installed tasvel-cli.exe quotes, saves, lists and totals" cli_quotes_saves_lists_totals

window_shows_about_box() {
    local shot="$work/about.png" found=""
    (cd "$register_unix" && wine "$installed/tasvel.exe" >/dev/null 2>&1 &)
    for _ in $(seq 1 60); do
        if xwininfo -root -tree 2>/dev/null | grep -q '"Acerca de Pernoxa"'; then
            found=1
            break
        fi
        sleep 0.5
    done
    sleep 1
    import -window root "$shot" 2>/dev/null
    wine taskkill /f /im tasvel.exe >/dev/null 2>&1 || true
    [ -n "$found" ] || { echo "no window \"Acerca de Pernoxa\""; return 1; }
    # A drawn box has many colours; a blank screen has one.
    local colours
    colours="$(identify -format '%k' "$shot")"
    echo "About box on screen, $colours colours ($shot)"
    [ "$colours" -gt 16 ]
}
check "installed tasvel.exe shows its About box" window_shows_about_box

# --- 3. what earlier versions left: registry settings and the register's bytes ------------

settings_key='HKCU\Software\Tarvenix\tasvel\Settings'
registry_settings_are_used() {
    wine reg add "$settings_key" /v "Tipo Hotel" /t REG_DWORD /d 5 /f >/dev/null 2>&1
    wine reg add "$settings_key" /v req_referencia /t REG_DWORD /d 1 /f >/dev/null 2>&1
    local quote refused
    # Category 5 is charged 1,00 € a person and night in 2016, categories 0 to 4 more.
    quote="$(installed_cli quote --persons 2 2016-07-10 2016-07-17)"
    grep -q "^Tarifa: 1,00 €$" <<<"$quote" || { echo "$quote"; return 1; }
    # The reference is required: a save without one is refused.
    if refused="$(installed_cli save --name Ana --persons 1 2016-07-01 2016-07-02 2>&1)"; then
        echo "saved without a reference: $refused"
        return 1
    fi
    wine reg delete "$settings_key" /v req_referencia /f >/dev/null 2>&1
}
check "settings written as REG_DWORD by earlier versions are used" registry_settings_are_used

same_register_bytes() {
    local linux_cli="$root/build/windows-linux/cli/tasvel-cli" stays line
    cmake -S "$root" -B "$root/build/windows-linux" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTASVEL_BUILD_TESTS=OFF -DTASVEL_BUILD_BENCH=OFF >/dev/null
    cmake --build "$root/build/windows-linux" --target tasvel-cli >/dev/null
    mkdir -p "$work/bytes/linux" "$work/bytes/windows"
    stays=(
        "--ref A-1 --name Peña --persons 2 --category 1 2016-07-01 2016-07-05"
        "--ref B-2 --name Œuvre --persons 3 --category 4 2017-12-28 2018-01-09"
        "--ref C-3 --name 北京 --persons 1 --category 0 2026-02-01 2026-02-20"
    )
    for line in "${stays[@]}"; do
        # shellcheck disable=SC2086
        (cd "$work/bytes/linux" && HOME="$work/bytes" "$linux_cli" save $line >/dev/null)
        # shellcheck disable=SC2086
        (cd "$work/bytes/windows" && wine "$installed/tasvel-cli.exe" save $line >/dev/null)
    done
    (cd "$work/bytes/linux" && HOME="$work/bytes" "$linux_cli" delete 2 >/dev/null)
    (cd "$work/bytes/windows" && wine "$installed/tasvel-cli.exe" delete 2 >/dev/null)
    diff <(sqlite3 "$work/bytes/linux/datos.nxd" "SELECT quote(ref), quote(nombre), * FROM base") \
        <(sqlite3 "$work/bytes/windows/datos.nxd" "SELECT quote(ref), quote(nombre), * FROM base") &&
        cmp "$work/bytes/linux/datos.nxd" "$work/bytes/windows/datos.nxd"
}
check "a register written on Windows equals one written on Linux, row by row and byte by byte" \
    same_register_bytes

# --- 4. a receipt on the default printer ---------------------------------------------------

receipt_printed_through_cups() {
    if [ -z "$printer_dir" ]; then
        echo "SKIPPED receipt on the default printer: no print spooler (not root)"
        return 0
    fi
    rm -f "$printer_dir/out/job.pdf"
    installed_cli receipt 1 || return 1
    for _ in $(seq 1 100); do
        [ -s "$printer_dir/out/job.pdf" ] && break
        sleep 0.2
    done
    sleep 1 # the queue's last bytes
    [ -s "$printer_dir/out/job.pdf" ] || { echo "nothing reached the printer"; return 1; }
    # Wine's PostScript driver draws the letters as outlines, so the PDF holds no text to read
    # back: the job is known by its title, and its first page must carry ink.
    local title ink
    title="$(pdfinfo "$printer_dir/out/job.pdf" | sed -n 's/^Title: *//p')"
    pdftoppm -r 30 -png -f 1 -l 1 "$printer_dir/out/job.pdf" "$work/receipt"
    ink="$(identify -format '%k' "$work"/receipt*.png)"
    echo "receipt printed: title \"$title\", $ink colours on its first page"
    [ "$title" = "Factura" ] && [ "$ink" -gt 1 ]
}
check "a receipt printed by the Windows build on the default printer" receipt_printed_through_cups

uninstaller_keeps_register_and_settings() {
    wine "$installed/desinstalar.exe" /S
    for _ in $(seq 1 50); do
        [ -f "$installed/tasvel.exe" ] || break
        sleep 0.2
    done
    [ ! -f "$installed/tasvel.exe" ] && [ -f "$register_unix/datos.nxd" ] &&
        wine reg query "$settings_key" /v "Tipo Hotel" >/dev/null 2>&1
}
check "the uninstaller removes the program and keeps the register and the settings" \
    uninstaller_keeps_register_and_settings

if [ "$failures" -ne 0 ]; then
    echo "windows/test.sh: $failures check(s) FAILED"
    exit 1
fi
echo "windows/test.sh: every check PASSED"
