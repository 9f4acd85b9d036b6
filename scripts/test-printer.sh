#!/usr/bin/env bash
# A real print spooler for the tests: starts a CUPS scheduler with a queue TASVELPDF that writes
# every job as a PDF file to /tmp/tasvel-cups/job.pdf, and makes it the default printer.
#   scripts/test-printer.sh start   start it (quick when it already runs); root only
#   scripts/test-printer.sh stop    stop the scheduler that `start` started, and only that one
# Without root nothing is changed and the status is non-zero; the test that prints through the
# spooler is then reported as skipped.
set -euo pipefail

queue=TASVELPDF
out_dir=/tmp/tasvel-cups
pid_file=$out_dir/cupsd.pid
files_conf=/etc/cups/cups-files.conf
ppd=lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd

scheduler_running() {
    lpstat -r 2>/dev/null | grep -q "scheduler is running"
}

# The pid of the scheduler we started, when it still runs.
our_scheduler() {
    local pid
    [ -f "$pid_file" ] || return 1
    pid=$(cat "$pid_file")
    [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = cupsd ] || return 1
    echo "$pid"
}

start() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "test-printer: not root, so no print spooler is started; the printing test through CUPS will be skipped" >&2
        return 1
    fi
    for tool in cupsd lpadmin lpstat; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "test-printer: $tool is missing (packages cups, cups-client); no print spooler" >&2
            return 1
        fi
    done

    # The job's PDF is written by the scheduler's unprivileged user.
    mkdir -p "$out_dir"
    chmod 1777 "$out_dir"

    local reload=0
    if ! grep -qE '^[[:space:]]*FileDevice[[:space:]]+Yes' "$files_conf"; then
        echo "FileDevice Yes" >>"$files_conf"
        reload=1
    fi

    if scheduler_running; then
        local pid
        if [ "$reload" -eq 1 ] && pid=$(our_scheduler); then
            kill -HUP "$pid"
        fi
    else
        setsid cupsd -f </dev/null >"$out_dir/cupsd.log" 2>&1 &
        echo $! >"$pid_file"
        for _ in $(seq 1 100); do
            scheduler_running && break
            sleep 0.1
        done
        if ! scheduler_running; then
            echo "test-printer: the CUPS scheduler did not start (see $out_dir/cupsd.log)" >&2
            return 1
        fi
    fi

    for _ in $(seq 1 50); do
        if lpadmin -p "$queue" -v "file://$out_dir/job.pdf" -E -m "$ppd" -o PageSize=A4 2>"$out_dir/lpadmin.log"; then
            break
        fi
        sleep 0.1 # the scheduler may still be reloading
    done
    lpadmin -d "$queue" 2>>"$out_dir/lpadmin.log" || true
    if [ "$(lpstat -d 2>/dev/null)" != "system default destination: $queue" ]; then
        echo "test-printer: could not make $queue the default printer (see $out_dir/lpadmin.log)" >&2
        return 1
    fi
    echo "test-printer: CUPS runs; default printer $queue writes $out_dir/job.pdf" >&2
}

stop() {
    local pid
    if pid=$(our_scheduler); then
        kill "$pid"
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    rm -f "$pid_file"
}

case "${1:-}" in
start) start ;;
stop) stop ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
