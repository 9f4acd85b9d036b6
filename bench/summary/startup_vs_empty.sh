#!/usr/bin/env bash
# The main window's start (today's arrivals listed, the window shown) on a register of N
# generated stays (default 1,000,000) against its start on an empty register, in the same run.
# Goal: at most 1.1 times the start on the empty register. Settings are stored beforehand and
# the About box is answered at once (mainwindow_startup does both); "today" is a day of the
# generated register (15 January 2020). A third register holds only that day's arrivals, to
# tell the cost of listing them from the cost of the register's size.
#   bench/summary/startup_vs_empty.sh [N] [RUNS=7]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
count="${1:-1000000}"
runs="${2:-7}"
. "$here/bench/generated_register.sh" mainwindow_startup
bench="$build/bench/summary/mainwindow_startup"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/empty" "$work/full" "$work/today" "$work/settings"
ln -s "$register" "$work/full/datos.nxd"
sqlite3 "$work/today/datos.nxd" "CREATE TABLE base (id INTEGER PRIMARY KEY,ref TEXT,nombre TEXT,
    llegada DATE,salida DATE,pax INT,precio DOUBLE,bruto DOUBLE,iva DOUBLE,total DOUBLE);
    ATTACH '$register' AS big;
    INSERT INTO base SELECT * FROM big.base WHERE llegada = '2020-01-15';"
export QT_QPA_PLATFORM=offscreen

# One start in the given folder: "<whole process in ms> <main() to shown in ms> <arrivals>".
start_in() {
    local start end out
    start=$(date +%s%N)
    out="$(cd "$1" && "$bench" "$work/settings" 2>/dev/null)"
    end=$(date +%s%N)
    echo "$out" | awk -v ms="$(((end - start) / 1000))" \
        '{ printf "%.1f %s %s\n", ms / 1000, $2, $6 }'
}

# The first starts make the empty register and the index of the large one, and warm the caches.
for folder in empty today full; do
    start_in "$work/$folder" >/dev/null
done
declare -A process main
for _ in $(seq "$runs"); do
    for folder in empty today full; do
        read -r p m arrivals < <(start_in "$work/$folder")
        process[$folder]+="$p "
        main[$folder]+="$m "
    done
done
of() { printf '%s\n' $1 | median; }
awk -v ep="$(of "${process[empty]}")" -v tp="$(of "${process[today]}")" \
    -v fp="$(of "${process[full]}")" -v em="$(of "${main[empty]}")" \
    -v tm="$(of "${main[today]}")" -v fm="$(of "${main[full]}")" -v n="$count" -v r="$runs" \
    -v a="$arrivals" 'BEGIN {
    printf "median of %d starts; %d arrivals today in the register of %d stays\n", r, a, n;
    printf "%-24s %14s %14s\n", "register", "whole process", "main() to shown";
    printf "%-24s %11.1f ms %11.1f ms\n", "empty", ep, em;
    printf "%-24s %11.1f ms %11.1f ms\n", "only today'"'"'s arrivals", tp, tm;
    printf "%-24s %11.1f ms %11.1f ms\n", n " stays", fp, fm;
    printf "ratio to the empty register: %.2f (whole process), %.2f (main() to shown); goal at most 1.10: %s\n",
        fp / ep, fm / em, fp / ep <= 1.1 ? "met" : "NOT met";
    printf "ratio to the register of only today'"'"'s arrivals: %.2f, %.2f\n", fp / tp, fm / tm;
}'
