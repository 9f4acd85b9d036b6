#!/usr/bin/env bash
# Installs what the tests need, builds, and runs the whole suite with CTest.
# Exit status is non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

# A real print spooler with a PDF queue as the default printer, when we may start one.
if [ -x scripts/test-printer.sh ]; then
    if scripts/test-printer.sh start; then
        trap 'scripts/test-printer.sh stop' EXIT
    fi
fi

ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)"
