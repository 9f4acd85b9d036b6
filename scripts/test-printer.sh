#!/usr/bin/env bash
# A real print spooler for the tests: a CUPS scheduler of its own, with its own configuration,
# spool, logs and socket in a fresh temporary folder, and a queue TASVELPDF, its default
# printer, that writes every job as a PDF file into that folder. The machine's own CUPS, its
# configuration and its printers are never touched.
#   scripts/test-printer.sh start       starts one; prints its folder DIR
#   scripts/test-printer.sh stop DIR    stops that scheduler and removes its folder
# Programs reach it through CUPS_SERVER=DIR/cups.sock; the queue's file is DIR/out/job.pdf
# (`lpstat -v` says so too). Only root may start a scheduler: without root nothing is started,
# the status is non-zero, and the test that prints through the spooler is reported as skipped.
set -euo pipefail
export PATH="$PATH:/usr/sbin:/sbin"

queue=TASVELPDF
ppd=lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd

running() {
    CUPS_SERVER="$1/cups.sock" lpstat -r 2>/dev/null | grep -q "scheduler is running"
}

admin() {
    CUPS_SERVER="$1/cups.sock" lpadmin "${@:2}"
}

start() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "test-printer: not root, so no print spooler is started; the printing test through CUPS will be skipped" >&2
        return 1
    fi
    local tool
    for tool in cupsd lpadmin lpstat; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "test-printer: $tool is missing (packages cups, cups-client); no print spooler" >&2
            return 1
        fi
    done
    local cupsd dir user
    cupsd=$(command -v cupsd)
    # Filters and the backend run as the scheduler's unprivileged user.
    user=lp
    id "$user" >/dev/null 2>&1 || user=nobody

    dir=$(mktemp -d /tmp/tasvel-cups.XXXXXX)
    mkdir "$dir/etc" "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/tmp" "$dir/out"
    # That user reads the queue's PPD and the spooled job and writes its temporary files; the
    # scheduler itself writes the printed file into out/.
    chmod 755 "$dir" "$dir/etc" "$dir/spool"
    chown "root:$(id -gn "$user")" "$dir/tmp"
    chmod 1770 "$dir/tmp"
    cat >"$dir/etc/cups-files.conf" <<EOF
User $user
SystemGroup root
FileDevice Yes
ServerRoot $dir/etc
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
EOF
    cat >"$dir/etc/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    setsid "$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
        </dev/null >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    local _
    for _ in $(seq 1 100); do
        running "$dir" && break
        sleep 0.1
    done
    if ! running "$dir"; then
        echo "test-printer: the CUPS scheduler did not start: $(cat "$dir/log/cupsd.out")" >&2
        stop "$dir"
        return 1
    fi
    if ! admin "$dir" -p "$queue" -v "file://$dir/out/job.pdf" -E -m "$ppd" -o PageSize=A4 \
        2>"$dir/log/lpadmin.log" || ! admin "$dir" -d "$queue" 2>>"$dir/log/lpadmin.log"; then
        echo "test-printer: could not make the queue $queue: $(cat "$dir/log/lpadmin.log")" >&2
        stop "$dir"
        return 1
    fi
    echo "test-printer: CUPS runs at $dir/cups.sock; default printer $queue writes $dir/out/job.pdf" >&2
    echo "$dir"
}

stop() {
    local dir="$1" pid _
    case "$dir" in /tmp/tasvel-cups.*) ;; *) echo "test-printer: not a test spooler: $dir" >&2; return 1 ;; esac
    [ -d "$dir" ] || return 0
    if pid=$(cat "$dir/cupsd.pid" 2>/dev/null) && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = cupsd ]; then
        kill "$pid"
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    rm -rf "$dir"
}

case "${1:-}" in
start) start ;;
stop)
    [ -n "${2:-}" ] || { echo "usage: $0 stop DIR" >&2; exit 2; }
    stop "$2"
    ;;
*)
    echo "usage: $0 start | stop DIR" >&2
    exit 2
    ;;
esac
