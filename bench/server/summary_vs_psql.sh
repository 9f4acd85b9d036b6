#!/usr/bin/env bash
# The summary "Resumen" on a register of N generated stays (default 1,000,000) kept on a
# PostgreSQL server, in the same run:
#  - opening (every row read, the first screen of cells drawn, pickers and totals filled) against
#    the time psql takes to \copy the same ten columns of every stay to /dev/null; goal: the
#    opening takes less time than psql;
#  - peak resident memory of the process after opening;
#  - "Filtrar" on one month of arrivals, with and without a name; goal: under 50 ms;
#  - "Filtrar" on a name over the whole range the summary opens on.
#   bench/server/summary_vs_psql.sh [N] [RUNS=3]
# A throwaway cluster (scripts/test-postgres.sh) on a Unix socket holds the register for the
# run only; it is filled with `tasvel-cli copy` from the generated register file, made once
# into build/release/bench-data and reused.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
count="${1:-1000000}"
runs="${2:-3}"
. "$here/bench/generated_register.sh" summary_open tasvel-cli
bench="$build/bench/summary/summary_open"
cli="$build/cli/tasvel-cli"
export QT_QPA_PLATFORM=offscreen

. "$here/bench/server/cluster.sh"
start_cluster
make_database tasvel
conninfo="$(cluster_conninfo tasvel)"
echo "copying $count stays to the server" >&2
"$cli" copy "$register" "$conninfo" >/dev/null
# Fresh statistics, as autovacuum would give them a little later.
run_psql "$conninfo" -c "VACUUM ANALYZE base" >/dev/null

copy_sql="\\copy (SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total FROM base ORDER BY id) TO '/dev/null'"
# Seconds of one run of psql, output to /dev/null.
psql_seconds() {
    local start end
    start=$(date +%s.%N)
    run_psql "$conninfo" -c "$copy_sql" >/dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}
field() { awk -v key="$1" -v col="$2" '$1 == key { print $col; exit }'; }

# Warm the server's cache, then alternate the two so both see the same machine load.
"$bench" "$conninfo" --runs 1 >/dev/null 2>&1
run_psql "$conninfo" -c "$copy_sql" >/dev/null
open_times=()
open_cpu=()
psql_times=()
peaks=()
filters=()
filters_cpu=()
named=()
named_cpu=()
everywhere=()
for _ in $(seq "$runs"); do
    out="$("$bench" "$conninfo" --runs 5 2>/dev/null)"
    open_times+=("$(echo "$out" | field open 2)")
    open_cpu+=("$(echo "$out" | field open 5)")
    peaks+=("$(echo "$out" | field peak_rss 2)")
    filters+=("$(echo "$out" | grep -v ' name ' | field filter 3)")
    filters_cpu+=("$(echo "$out" | grep -v ' name ' | field filter 6)")
    named+=("$(echo "$out" | grep ' name ' | field filter 5)")
    named_cpu+=("$(echo "$out" | grep ' name ' | field filter 8)")
    everywhere+=("$(echo "$out" | field filter_all 4)")
    psql_times+=("$(psql_seconds)")
done
of() { printf '%s\n' "$@" | median; }
echo "$out" | grep -E '^(open|filter|peak)' | sed 's/^/last run: /'
awk -v o="$(of "${open_times[@]}")" -v oc="$(of "${open_cpu[@]}")" -v s="$(of "${psql_times[@]}")" \
    -v p="$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)" \
    -v f="$(of "${filters[@]}")" -v fc="$(of "${filters_cpu[@]}")" \
    -v g="$(of "${named[@]}")" -v gc="$(of "${named_cpu[@]}")" \
    -v a="$(of "${everywhere[@]}")" -v n="$count" -v r="$runs" 'BEGIN {
    printf "%d stays on the server, median of %d runs (cpu: processor time the process got)\n", n, r;
    printf "opening the summary %.0f ms (cpu %.0f ms), psql \\copy %.0f ms: ratio %.2f (goal below 1): %s\n",
        o, oc, s * 1000, o / (s * 1000), o < s * 1000 ? "met" : "NOT met";
    printf "peak memory %.1f MB\n", p;
    printf "Filtrar one month %.1f ms (cpu %.1f ms), with a name %.1f ms (cpu %.1f ms) (goal under 50 ms): %s\n",
        f, fc, g, gc, f < 50 && g < 50 ? "met" : "NOT met";
    printf "Filtrar a name over every stay %.1f ms\n", a;
}'
