#!/usr/bin/env bash
# Saves with tasvel-cli, one process per stay, a share of them killed with SIGKILL at random
# moments; then checks that the register is sound and holds every acknowledged save once.
#   scripts/kill-burst.sh [SAVES [KILL_SHARE [SEED]]]     (default 2000 saves, 0.3 killed)
# Builds what it needs in build/dev. Exit status 0 when no acknowledged save was lost.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/dev
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target tasvel-cli reliability_kill_burst >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/settings"
"$build/tests/reliability/reliability_kill_burst" "$build/cli/tasvel-cli" "$work" "$@"
