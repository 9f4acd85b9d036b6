#!/usr/bin/env bash
# Times a copy of the register of N generated stays (default 1,000,000) made by
# `tasvel-cli backup` (the online backup, the integrity check and count of the copy, its naming
# and the pruning of the folder), beside what its parts cost alone in the sqlite3 shell (.backup,
# PRAGMA integrity_check), and `tasvel-cli restore` of that copy into a scratch register.
#   bench/cli/backup_copy.sh [N] [RUNS=5]
# The register is generated once into build/release/bench-data and reused.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
count="${1:-1000000}"
runs="${2:-5}"
. "$here/bench/generated_register.sh" tasvel-cli
cli="$build/cli/tasvel-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The desktop program's settings stay out of it: copies go where --to says.
export XDG_CONFIG_HOME="$work/config"

# Seconds of one run, output to /dev/null.
elapsed() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}

cp "$register" "$work/scratch.nxd"
"$cli" backup --db "$register" --to "$work/copias" >/dev/null # warms the file cache
backup=() shell=() check=() restore=()
for _ in $(seq "$runs"); do
    backup+=("$(elapsed "$cli" backup --db "$register" --to "$work/copias")")
    shell+=("$(elapsed sqlite3 "$register" ".backup '$work/shell.nxd'")")
    check+=("$(elapsed sqlite3 "$work/shell.nxd" "PRAGMA integrity_check")")
    rm -f "$work/shell.nxd"
    restore+=("$(elapsed "$cli" restore --db "$work/scratch.nxd" "$work/copias/$(ls "$work/copias" | grep -E "^$(basename "$register" .nxd)_[0-9-]+\.nxd$" | head -1)")")
    rm -f "$work/copias/"*_antes_de_restaurar.nxd
done
of() { printf '%s\n' "$@" | median; }
awk -v b="$(of "${backup[@]}")" -v s="$(of "${shell[@]}")" -v c="$(of "${check[@]}")" \
    -v r="$(of "${restore[@]}")" -v n="$count" -v runs="$runs" \
    -v mb="$(du -m "$register" | cut -f1)" 'BEGIN {
    printf "%d stays (%d MB), median of %d runs\n", n, mb, runs;
    printf "tasvel-cli backup (copy, check, name, prune)  %7.3f s\n", b;
    printf "  sqlite3 .backup alone                       %7.3f s\n", s;
    printf "  sqlite3 PRAGMA integrity_check alone        %7.3f s\n", c;
    printf "tasvel-cli restore (check, keep, copy back)   %7.3f s\n", r;
}'
