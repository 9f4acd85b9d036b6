#!/usr/bin/env bash
# Installs what the tests need, builds, and runs the whole suite with CTest: once as a normal
# build, then the Debian package is built and checked as installed, then the suite once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, then fuzzes briefly.
# Exit status is non-zero on any failure.
#   TASVEL_SKIP_SANITIZERS=1 ./test.sh   runs the normal build and the package checks only
#   TASVEL_SKIP_PACKAGE=1 ./test.sh      leaves the package out
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
    "${PACKAGE_PACKAGES[@]}" "${PACKAGE_TEST_PACKAGES[@]}"

jobs="$(nproc)"

# What the tests start is stopped again, however the run ends.
printer_dir=
pg_dir=
stop_services() {
    if [ -n "$printer_dir" ]; then scripts/test-printer.sh stop "$printer_dir"; fi
    if [ -n "$pg_dir" ]; then scripts/test-postgres.sh stop "$pg_dir"; fi
}
trap stop_services EXIT

# A print spooler of the tests' own with a PDF queue as its default printer, when we may start
# one; the programs under test reach it through CUPS_SERVER.
if printer_dir=$(scripts/test-printer.sh start); then
    export CUPS_SERVER="$printer_dir/cups.sock"
else
    printer_dir=
fi

# A throwaway PostgreSQL cluster on a Unix socket of its own, for the server register's tests.
if pg_dir=$(scripts/test-postgres.sh start); then
    export TASVEL_TEST_SERVER_DIR="$pg_dir"
else
    pg_dir=
fi

# run_suite BUILD_DIR CMAKE_ARGS...: configures, builds and runs every test of one build.
run_suite() {
    local build="$1"
    shift
    echo "== $build"
    cmake -S . -B "$build" -G Ninja "$@" >/dev/null
    cmake --build "$build" -j "$jobs"
    ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs"
}

# Release, as ./run.sh builds the program: the optimiser's own warnings (-O3) stop the build
# here rather than in the build that is shipped.
run_suite build/test -DCMAKE_BUILD_TYPE=Release

# The keyboard in the real window, on a virtual display under Spanish, Catalan and German
# keyboard layouts (skipped, saying so, without Xvfb, setxkbmap or xdotool).
scripts/keyboard-layouts.sh build/test

# The package, built from the Release build ./run.sh and ./package.sh share, judged as installed.
if [ -z "${TASVEL_SKIP_PACKAGE:-}" ]; then
    scripts/package-test.sh
fi

if [ -z "${TASVEL_SKIP_SANITIZERS:-}" ]; then
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DTASVEL_SANITIZE=ON -DTASVEL_BUILD_BENCH=OFF
fi

# A short run of every fuzz target, where clang is at hand.
if [ -z "${TASVEL_SKIP_SANITIZERS:-}" ] && command -v clang++ >/dev/null; then
    scripts/fuzz.sh -j "$jobs" 30
fi
