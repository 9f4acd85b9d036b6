#!/usr/bin/env bash
# Times `tasvel-cli quote --batch` end to end on a generated input of N stays (default
# 1,000,000): every category, 1 to 999 persons, 1 to 180 nights, arrivals from 2016 to 2035.
#   bench/quote_batch.sh [N] [path/to/tasvel-cli]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
count="${1:-1000000}"
cli="${2:-$here/build/release/cli/tasvel-cli}"
if [ ! -x "$cli" ]; then
    cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTASVEL_BUILD_TESTS=OFF >/dev/null
    cmake --build "$here/build/release" --target tasvel-cli >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

awk -v n="$count" 'BEGIN {
    srand(20161201);
    split("31 28 31 30 31 30 31 31 30 31 30 31", len, " ");
    for (i = 0; i < n; i++) {
        y = 2016 + int(rand() * 20); m = 1 + int(rand() * 12);
        if (y == 2016 && m < 7) m += 6;
        d = 1 + int(rand() * (len[m] + (m == 2 && y % 4 == 0)));
        nights = 1 + int(rand() * 180);
        dy = y; dm = m; dd = d + nights;
        while (dd > len[dm] + (dm == 2 && dy % 4 == 0)) {
            dd -= len[dm] + (dm == 2 && dy % 4 == 0); dm++; if (dm > 12) { dm = 1; dy++ }
        }
        printf "%d,%d,%04d-%02d-%02d,%04d-%02d-%02d\n", int(rand() * 19), 1 + int(rand() * 999),
            y, m, d, dy, dm, dd;
    }
}' > "$work/stays.csv"

start=$(date +%s.%N)
status=0
"$cli" quote --batch < "$work/stays.csv" > "$work/quotes.csv" || status=$?
end=$(date +%s.%N)
lines=$(wc -l < "$work/quotes.csv")
errors=$(awk -F, '$9 != ""' "$work/quotes.csv" | wc -l)
awk -v s="$start" -v e="$end" -v n="$lines" -v r="$errors" 'BEGIN {
    t = e - s;
    printf "%d quotes (%d refused) in %.3f s: %.0f quotes per second\n", n, r, t, n / t;
}'
[ "$status" -eq 0 ] || echo "tasvel-cli exited with $status (malformed input lines)" >&2
exit "$status"
