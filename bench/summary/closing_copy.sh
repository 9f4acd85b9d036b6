#!/usr/bin/env bash
# The main window's closing after one stay was deleted from a register of N generated stays
# (default 1,000,000): the copy on closing, made in full (written, checked, synced, in place),
# against the sqlite3 shell's .backup of the same file alone, in the same run.
# Goal: the closing takes at most 1.5 s.
#   bench/summary/closing_copy.sh [N] [RUNS=5]
# Each run works on a fresh copy of the generated register (build/release/bench-data).
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
count="${1:-1000000}"
runs="${2:-5}"
. "$here/bench/generated_register.sh" closing_copy
bench="$build/bench/summary/closing_copy"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# Milliseconds of the shell's .backup of the register.
shell_ms() {
    local start end
    start=$(date +%s%N)
    sqlite3 "$1" ".backup '$work/shell.nxd'"
    end=$(date +%s%N)
    rm -f "$work/shell.nxd"
    echo $(((end - start) / 1000000))
}

closing=() closing_cpu=() shell=()
for _ in $(seq "$runs"); do
    rm -rf "$work/reg" "$work/settings"
    mkdir -p "$work/reg" "$work/settings"
    cp "$register" "$work/reg/datos.nxd"
    out="$("$bench" "$work/settings" "$work/reg/datos.nxd")"
    closing+=("$(echo "$out" | awk '$1 == "closing" { print $2 }')")
    closing_cpu+=("$(echo "$out" | awk '$1 == "closing" { print $5 }')")
    shell+=("$(shell_ms "$work/reg/datos.nxd")")
    ls "$work/reg/copias" | grep -q '^datos_' || echo "no copy in the folder of copies" >&2
done
of() { printf '%s\n' "$@" | median; }
awk -v c="$(of "${closing[@]}")" -v cc="$(of "${closing_cpu[@]}")" -v s="$(of "${shell[@]}")" \
    -v n="$count" -v r="$runs" 'BEGIN {
    printf "%d stays, median of %d runs\n", n, r;
    printf "closing after one delete %.0f ms (cpu %.0f ms), sqlite3 .backup alone %.0f ms: goal at most 1500 ms: %s\n",
        c, cc, s, c <= 1500 ? "met" : "NOT met";
}'
