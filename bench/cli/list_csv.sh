#!/usr/bin/env bash
# Times `tasvel-cli list --format csv` on a register of N generated stays (default 1,000,000)
# against the sqlite3 shell's -csv output of the same query on the same file, in the same run.
# Goal: at most half the shell's time.
#   bench/cli/list_csv.sh [N] [RUNS=5]
# The register is generated once into build/release/bench-data and reused.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
count="${1:-1000000}"
runs="${2:-5}"
. "$here/bench/generated_register.sh" tasvel-cli
query="SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total FROM base"

# Seconds of one run, output to /dev/null.
elapsed() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Warm the file cache, then alternate the two so both see the same machine load.
"$build/cli/tasvel-cli" list --format csv --db "$register" >/dev/null
sqlite3 -csv "$register" "$query" >/dev/null
cli_times=()
shell_times=()
for _ in $(seq "$runs"); do
    cli_times+=("$(elapsed "$build/cli/tasvel-cli" list --format csv --db "$register")")
    shell_times+=("$(elapsed sqlite3 -csv "$register" "$query")")
done
cli=$(printf '%s\n' "${cli_times[@]}" | median)
shell=$(printf '%s\n' "${shell_times[@]}" | median)
awk -v c="$cli" -v s="$shell" -v n="$count" -v r="$runs" 'BEGIN {
    printf "%d stays, median of %d runs: tasvel-cli list --format csv %.3f s, sqlite3 -csv %.3f s\n",
        n, r, c, s;
    printf "ratio %.2f (goal at most 0.50): %s\n", c / s, c / s <= 0.5 ? "met" : "NOT met";
}'
