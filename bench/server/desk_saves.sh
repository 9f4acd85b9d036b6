#!/usr/bin/env bash
# Saves per second with several desks at once: DESKS shells (default 4), each running SAVES
# (default 500) `tasvel-cli save ... --db REGISTER` one after the other, all against one
# register: a PostgreSQL server's (a throwaway cluster, scripts/test-postgres.sh, on a Unix
# socket), then, for comparison, a register file. Each save is a process of its own, as a
# script at a desk would run it: its start, the register's opening and the stay's calculation
# count too. Failed saves are counted and the register is counted afterwards.
#   bench/server/desk_saves.sh [SAVES] [DESKS]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
saves="${1:-500}"
desks="${2:-4}"
. "$here/bench/generated_register.sh" tasvel-cli
cli="$build/cli/tasvel-cli"
. "$here/bench/server/cluster.sh"
start_cluster
work="$(mktemp -d)"
trap 'stop_cluster; rm -rf "$work"' EXIT
# The desktop program's settings stay out of it: the category and the rates are given.
export XDG_CONFIG_HOME="$work/config"

make_database tasvel
server="$(cluster_conninfo tasvel)"
file="$work/datos.nxd"

# One desk: `saves` saves, each of a stay of its own; prints how many failed.
desk() {
    local register="$1" name="$2" failed=0 i
    for i in $(seq "$saves"); do
        "$cli" save --db "$register" --ref "$name-$i" --name "Huésped $name" --persons 2 \
            --category 1 --rates original 2018-07-01 2018-07-05 >/dev/null 2>>"$work/errors" ||
            failed=$((failed + 1))
    done
    echo "$failed"
}

# Seconds for every desk's saves at once, then the failures and the stays stored.
desks_at_once() {
    local register="$1" start end d failed=0
    : >"$work/errors"
    start=$(date +%s.%N)
    for d in $(seq "$desks"); do
        desk "$register" "D$d" >"$work/failed-$d" &
    done
    wait
    end=$(date +%s.%N)
    for d in $(seq "$desks"); do
        failed=$((failed + $(cat "$work/failed-$d")))
    done
    awk -v s="$start" -v e="$end" -v f="$failed" 'BEGIN { printf "%.3f %d\n", e - s, f }'
}

stored() { "$cli" totals --db "$1" | awk '$1 == "Registros:" { print $2 }'; }

report() {
    local label="$1" register="$2" seconds failed
    # One save first makes the table (or the file), so every desk finds it.
    "$cli" save --db "$register" --ref W --name W --persons 1 --category 1 --rates original \
        2018-07-01 2018-07-02 >/dev/null
    read -r seconds failed < <(desks_at_once "$register")
    awk -v l="$label" -v t="$seconds" -v n="$((saves * desks))" -v f="$failed" \
        -v s="$(($(stored "$register") - 1))" -v d="$desks" 'BEGIN {
        printf "%s: %d desks, %d saves in %.2f s: %.1f saves per second (%d failed, %d stored)\n",
            l, d, n, t, (n - f) / t, f, s;
    }'
    if [ -s "$work/errors" ]; then
        sort "$work/errors" | uniq -c | sort -rn | head -3 | sed 's/^/  /'
    fi
}

report "server register" "$server"
report "file register  " "$file"
