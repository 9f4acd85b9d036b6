#!/usr/bin/env bash
# Every speed figure of the program in one run, on one generated register of N stays (default
# 1,000,000, made once into build/release/bench-data), each beside its peer measured in the same
# run, and a table: figure, our time, the peer's, the ratio, the goal, met or not.
#   bench/all.sh [N]
# The server register's figures come from a throwaway PostgreSQL cluster when PostgreSQL's
# server programs are installed (bench/server/summary_vs_psql.sh); otherwise those rows say
# "no server". The separate scripts' own output is kept in build/release/bench-all/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
count="${1:-1000000}"
logs="$here/build/release/bench-all"
mkdir -p "$logs"
failed=0

# Runs one bench script, its output into $logs/NAME.
run() {
    local name="$1"
    shift
    echo "bench/all.sh: $*" >&2
    if ! "$here/$@" >"$logs/$name" 2>"$logs/$name.err"; then
        echo "bench/all.sh: $1 failed (see $logs/$name.err)" >&2
        failed=1
    fi
}

run summary bench/summary/summary_vs_sqlite.sh "$count" 5
if [ -n "$(ls -d /usr/lib/postgresql/*/bin/initdb 2>/dev/null || command -v initdb || true)" ]; then
    run server bench/server/summary_vs_psql.sh "$count" 3
else
    : >"$logs/server"
fi
run closing bench/summary/closing_copy.sh "$count" 5
run quote bench/quote_batch.sh "$count"
run csv bench/cli/list_csv.sh "$count" 5
# Fifteen starts: the median of seven moved by a tenth between runs of the same program.
run startup bench/summary/startup_vs_empty.sh "$count" 15

# The number after a text in a log: number_after FILE TEXT.
number_after() {
    awk -v key="$2" '{ i = index($0, key); if (i) { s = substr($0, i + length(key));
        if (match(s, /[0-9]+(\.[0-9]+)?/)) { print substr(s, RSTART, RLENGTH); exit } } }' "$1"
}
s="$logs/summary" v="$logs/server"
file_open=$(number_after "$s" "opening the summary")
shell=$(number_after "$s" "sqlite3 shell")
peak=$(number_after "$s" "peak memory")
month=$(number_after "$s" "Filtrar one month")
month_named=$(number_after "$s" "with a name")
everywhere=$(number_after "$s" "over every stay")
server_open=$(number_after "$v" "opening the summary")
psql=$(number_after "$v" "copy")
server_peak=$(number_after "$v" "peak memory")
server_month=$(number_after "$v" "Filtrar one month")
server_named=$(number_after "$v" "with a name")
server_everywhere=$(number_after "$v" "over every stay")
closing=$(number_after "$logs/closing" "closing after one delete")
backup=$(number_after "$logs/closing" ".backup alone")
quotes=$(number_after "$logs/quote" "in ")
quote_seconds=$(awk '{ for (i = 1; i < NF; i++) if ($(i + 1) == "s:") print $i }' "$logs/quote")
csv=$(number_after "$logs/csv" "csv ")
csv_shell=$(number_after "$logs/csv" "sqlite3 -csv")
empty=$(awk '$1 == "empty" { print $2 }' "$logs/startup")
full=$(awk -v n="$count" '$1 == n && $2 == "stays" { print $3 }' "$logs/startup")

awk -v n="$count" -F'|' \
    -v fo="$file_open" -v sh="$shell" -v so="$server_open" -v ps="$psql" \
    -v pk="$peak" -v spk="$server_peak" -v mo="$month" -v mn="$month_named" \
    -v smo="$server_month" -v smn="$server_named" -v ev="$everywhere" -v sev="$server_everywhere" \
    -v cl="$closing" -v bk="$backup" -v qn="$(awk '{ print $1; exit }' "$logs/quote")" \
    -v qs="$quote_seconds" -v cs="$csv" -v css="$csv_shell" -v se="$empty" -v sf="$full" '
function has(x) { return x != "" }
function row(figure, ours, peer, ratio, goal, met) {
    printf "| %s | %s | %s | %s | %s | %s |\n", figure, ours, peer, ratio, goal,
        met == "" ? "no figure" : (met ? "met" : "NOT met");
    if (met == "" || !met) unmet++;
}
function ms(x) { return has(x) ? sprintf("%.0f ms", x) : "no figure" }
function r(a, b) { return has(a) && has(b) && b > 0 ? sprintf("%.2f", a / b) : "-" }
function check(ok, a, b) { return has(a) && (b == "x" || has(b)) ? ok : "" }
BEGIN {
    printf "%d stays\n\n", n;
    print "| figure | ours | peer | ratio | goal | |";
    print "|---|---|---|---|---|---|";
    row("\"Resumen\" opening, file register", ms(fo), "sqlite3 shell " ms(sh), r(fo, sh),
        "<= 0.50 x the shell", check(fo <= 0.5 * sh, fo, sh));
    if (has(so)) {
        row("\"Resumen\" opening, file against server", ms(fo), "server register " ms(so),
            r(fo, so), "<= 1.00 x the server", check(fo <= so, fo, so));
        row("\"Resumen\" opening, server register", ms(so), "psql \\copy " ms(ps), r(so, ps),
            "<= 1.00 x psql", check(so <= ps, so, ps));
    } else {
        print "| \"Resumen\" opening, server register | no server | | | | |";
    }
    row("\"Filtrar\" one month, file", sprintf("%.1f ms", mo), has(smo) ? sprintf("server %.1f ms", smo) : "-",
        r(mo, smo), "< 20 ms", check(mo < 20, mo, "x"));
    row("\"Filtrar\" one month with a name, file", sprintf("%.1f ms", mn),
        has(smn) ? sprintf("server %.1f ms", smn) : "-", r(mn, smn), "< 20 ms", check(mn < 20, mn, "x"));
    row("\"Filtrar\" a name over every stay, file", ms(ev), has(sev) ? "server " ms(sev) : "-",
        r(ev, sev), "< 250 ms", check(ev < 250, ev, "x"));
    row("closing the window after one delete", ms(cl), "sqlite3 .backup alone " ms(bk), r(cl, bk),
        "<= 1500 ms, copy made", check(cl <= 1500, cl, "x"));
    row("peak memory after opening, file", sprintf("%.1f MB", pk),
        has(spk) ? sprintf("server %.1f MB", spk) : "-", r(pk, spk), "< 120 MB", check(pk < 120, pk, "x"));
    row("tasvel-cli quote --batch", has(qs) && qs > 0 ? sprintf("%.2f M quotes/s", qn / qs / 1e6) : "no figure", "-", "-",
        ">= 5 M/s", check(qn / qs >= 5e6, qs, "x"));
    row("tasvel-cli list --format csv", sprintf("%.3f s", cs), sprintf("sqlite3 -csv %.3f s", css),
        r(cs, css), "<= 0.50 x sqlite3 -csv", check(cs <= 0.5 * css, cs, css));
    row("start-up, whole process", ms(sf), "empty register " ms(se), r(sf, se), "<= 1.10 x empty",
        check(sf <= 1.1 * se, sf, se));
    printf "\n%s\n", unmet ? unmet " goal(s) not met" : "every goal met";
}'
exit "$failed"
