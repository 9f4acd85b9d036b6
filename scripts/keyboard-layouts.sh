#!/usr/bin/env bash
# The keyboard in the real window. On a virtual X display, with the Spanish, Catalan-Spanish and
# German layouts set by setxkbmap, xdotool types as a clerk does: dates with "/" (Shift+7 on
# these keyboards), a name with a dead accent, the calendar opened with F4 and Alt+Down, Ajustes
# gone through with Tab, Resumen filtered on dates so typed and its list saved with "Exportar
# CSV…"; what was stored is read back with the command-line companion, and the
# keyboard must be back in the form after each dialog.
#   scripts/keyboard-layouts.sh BUILD_DIR
# Without Xvfb, setxkbmap or xdotool it says so and succeeds (skipped). Exit status non-zero on
# a fault.
set -euo pipefail

build="${1:?usage: $0 BUILD_DIR}"
app="$(cd "$build" && pwd)/app/tasvel"
cli="$(cd "$build" && pwd)/cli/tasvel-cli"
for tool in Xvfb setxkbmap xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "keyboard-layouts: skipped: $tool is not installed (Debian: xvfb, x11-xkb-utils, xdotool)"
        exit 0
    fi
done

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "keyboard-layouts: FAIL ($layout): $*" >&2
    exit 1
}

# waits up to 30 s for the condition (a command) to hold
wait_for() {
    local what="$1"
    shift
    for _ in $(seq 300); do
        if "$@"; then return 0; fi
        if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then
            fail "the program ended while waiting for $what"
        fi
        sleep 0.1
    done
    fail "no $what after 30 s"
}

# The display: a free number chosen by Xvfb itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
layout="start"
wait_for "virtual display" test -s "$work/display"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

# the id of the visible window with exactly this title, once it is shown
window() {
    timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1 || fail "no window \"$1\""
}
shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
gone() { ! shown "$1"; }
# the keyboard is in the window with this id
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

keys() { xdotool key --delay 40 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }

# The stays of the register as the command line lists them, without the heading.
stays() { (cd "$work/$layout" && "$cli" list --format csv) | tail -n +2; }
stored() { [ "$(stays | wc -l)" -ge "$1" ]; }

for layout in "es" "es cat" "de"; do
    # shellcheck disable=SC2086 # the layout and its variant
    setxkbmap $layout || fail "setxkbmap $layout"
    folder="$work/$layout"
    mkdir -p "$folder/home"
    (
        cd "$folder"
        HOME="$folder/home" XDG_CONFIG_HOME="$folder/home/config" QT_QPA_PLATFORM=xcb \
            LANG=C.UTF-8 exec "$app" >"$folder/app.log" 2>&1
    ) &
    app_pid=$!

    # The About box, then Ajustes on first use: Tab goes down the fields and switches as
    # they are shown; the eighth control is "Imprimir al guardar", cleared with Space.
    about="$(window "Acerca de Pernoxa")"
    wait_for "keyboard in the About box" focused "$about"
    keys Return
    settings="$(window "Ajustes - Pernoxa")"
    wait_for "keyboard in Ajustes" focused "$settings"
    keys Tab Tab Tab Tab Tab Tab Tab space Return
    wait_for "Ajustes closed" gone "Ajustes - Pernoxa"
    main="$(window "Gestión impuesto del turismo sostenible en Baleares")"
    wait_for "keyboard back in the main window after Ajustes" focused "$main"

    # Ajustes again from the menu (Alt+M, then its underlined letter) and Esc: the keyboard
    # comes back to the form, where the reference field still has it.
    keys alt+m a
    settings="$(window "Ajustes - Pernoxa")"
    keys Escape
    wait_for "Ajustes closed" gone "Ajustes - Pernoxa"
    wait_for "keyboard back in the main window after Ajustes" focused "$main"

    # A stay: the name with a dead accent (´ then e), the arrival typed with "/" and the
    # calendar opened with F4 and left with Esc (the date stays), the departure typed and then
    # moved one day on in the calendar opened with Alt+Down and taken with Enter.
    type_text "R1"
    keys Tab J o s dead_acute e Tab 2 Tab
    type_text "10/07/2027"
    keys F4 Right Right Escape Tab
    type_text "14/07/2027"
    keys alt+Down Right Return
    keys Return Return
    wait_for "stay stored" stored 1
    row="$(stays | head -n1)"
    case "$row" in
    '1;R1;José;10/07/2027;15/07/2027;2;'*) ;;
    *) fail "stored $row, typed R1, José, 10/07/2027, 15/07/2027, 2" ;;
    esac

    # A second stay in September, then Resumen filtered on July with dates typed the same way
    # (Enter from "Hasta" presses "Filtrar"); "Exportar CSV…", three Tabs on past the name and
    # "Listado", saves what the list shows under the name proposed.
    type_text "R2"
    keys Tab A n a Tab Tab
    type_text "01/09/2027"
    keys Tab
    type_text "03/09/2027"
    keys Return Return
    wait_for "second stay stored" stored 2
    keys alt+m r
    summary="$(window "Resumen")"
    wait_for "keyboard in Resumen" focused "$summary"
    type_text "01/07/2027"
    keys Tab
    type_text "31/07/2027"
    keys Return Tab Tab Tab space
    window "Exportar CSV" >/dev/null
    keys Return
    wait_for "Resumen's list saved" bash -c "ls '$folder'/*.csv >/dev/null 2>&1"
    wait_for "Exportar CSV closed" gone "Exportar CSV"
    listed="$(cat "$folder"/*.csv)"
    case "$listed" in
    *'R1;José;10/07/2027'*) ;;
    *) fail "Resumen from 01/07/2027 to 31/07/2027 lists $listed" ;;
    esac
    case "$listed" in
    *R2*) fail "Resumen from 01/07/2027 to 31/07/2027 lists the September stay: $listed" ;;
    esac
    # Esc leaves Resumen open; "Cerrar" comes four Tabs on, past the list.
    keys Escape Tab Tab Tab Tab space
    wait_for "Resumen closed" gone "Resumen"
    wait_for "keyboard back in the main window after Resumen" focused "$main"

    # "Menu" > "Salir" ends the program.
    keys alt+m s
    for _ in $(seq 300); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "\"Salir\" did not end the program"
    wait "$app_pid" || true
    app_pid=""
    echo "keyboard-layouts: $layout: dates, dead keys, calendar and Tab as typed"
done
