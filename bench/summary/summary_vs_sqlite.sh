#!/usr/bin/env bash
# The summary "Resumen" on a register of N generated stays (default 1,000,000), in the same run:
#  - opening (every row read, the first screen of cells drawn, pickers and totals filled) against
#    the time the sqlite3 shell takes to print the same ten columns of every stay to /dev/null;
#    goal: at most half the shell's time;
#  - peak resident memory of the process after opening; goal: under 120 MB for 1,000,000;
#  - "Filtrar" on one month of arrivals, with and without a name; goal: under 20 ms;
#  - "Filtrar" on a name over the whole range the summary opens on; goal: under 250 ms.
#   bench/summary/summary_vs_sqlite.sh [N] [RUNS=5]
# The register is generated once into build/release/bench-data and reused (it gets the arrival
# index on its first opening, as the program's start gives it).
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
count="${1:-1000000}"
runs="${2:-5}"
. "$here/bench/generated_register.sh" summary_open
query="SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total FROM base"
bench="$build/bench/summary/summary_open"
export QT_QPA_PLATFORM=offscreen

# Seconds of one run of the shell, output to /dev/null.
shell_seconds() {
    local start end
    start=$(date +%s.%N)
    sqlite3 "$register" "$query" >/dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}
field() { awk -v key="$1" -v col="$2" '$1 == key { print $col; exit }'; }

# Warm the file cache (and make the index where missing), then alternate the two so both see
# the same machine load.
"$bench" "$register" --runs 1 >/dev/null 2>&1
sqlite3 "$register" "$query" >/dev/null
open_times=()
open_cpu=()
shell_times=()
peaks=()
filters=()
filters_cpu=()
named=()
named_cpu=()
everywhere=()
for _ in $(seq "$runs"); do
    out="$("$bench" "$register" --runs 5 2>/dev/null)"
    open_times+=("$(echo "$out" | field open 2)")
    open_cpu+=("$(echo "$out" | field open 5)")
    peaks+=("$(echo "$out" | field peak_rss 2)")
    filters+=("$(echo "$out" | grep -v ' name ' | field filter 3)")
    filters_cpu+=("$(echo "$out" | grep -v ' name ' | field filter 6)")
    named+=("$(echo "$out" | grep ' name ' | field filter 5)")
    named_cpu+=("$(echo "$out" | grep ' name ' | field filter 8)")
    everywhere+=("$(echo "$out" | field filter_all 4)")
    shell_times+=("$(shell_seconds)")
done
of() { printf '%s\n' "$@" | median; }
echo "$out" | grep -E '^(open|filter|peak)' | sed 's/^/last run: /'
awk -v o="$(of "${open_times[@]}")" -v oc="$(of "${open_cpu[@]}")" -v s="$(of "${shell_times[@]}")" \
    -v p="$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)" \
    -v f="$(of "${filters[@]}")" -v fc="$(of "${filters_cpu[@]}")" \
    -v g="$(of "${named[@]}")" -v gc="$(of "${named_cpu[@]}")" \
    -v a="$(of "${everywhere[@]}")" -v n="$count" -v r="$runs" 'BEGIN {
    printf "%d stays, median of %d runs (cpu: processor time the process got)\n", n, r;
    printf "opening the summary %.0f ms (cpu %.0f ms), sqlite3 shell %.0f ms: ratio %.2f (goal at most 0.50): %s\n",
        o, oc, s * 1000, o / (s * 1000), o <= 0.5 * s * 1000 ? "met" : "NOT met";
    printf "peak memory %.1f MB (goal under 120 MB): %s\n", p, p < 120 ? "met" : "NOT met";
    printf "Filtrar one month %.1f ms (cpu %.1f ms), with a name %.1f ms (cpu %.1f ms) (goal under 20 ms): %s\n",
        f, fc, g, gc, f < 20 && g < 20 ? "met" : "NOT met";
    printf "Filtrar a name over every stay %.1f ms (goal under 250 ms): %s\n", a, a < 250 ? "met" : "NOT met";
}'
