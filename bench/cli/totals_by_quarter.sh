#!/usr/bin/env bash
# Times `tasvel-cli totals --by quarter` on a register of N generated stays (default
# 1,000,000), start to end, the median of RUNS runs. Goal: under 1 second.
#   bench/cli/totals_by_quarter.sh [N] [RUNS=5]
# The register is generated once into build/release/bench-data and reused.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
count="${1:-1000000}"
runs="${2:-5}"
. "$here/bench/generated_register.sh" tasvel-cli

elapsed() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}

"$build/cli/tasvel-cli" totals --by quarter --db "$register" >/dev/null # warm the file cache
times=()
for _ in $(seq "$runs"); do
    times+=("$(elapsed "$build/cli/tasvel-cli" totals --by quarter --db "$register")")
done
median_time=$(printf '%s\n' "${times[@]}" | median)
awk -v t="$median_time" -v n="$count" -v r="$runs" 'BEGIN {
    printf "%d stays, median of %d runs: tasvel-cli totals --by quarter %.3f s\n", n, r, t;
    printf "goal under 1 second: %s\n", t < 1.0 ? "met" : "NOT met";
}'
