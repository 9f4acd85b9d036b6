#!/usr/bin/env bash
# Installs what the program needs, builds a Release build and starts it.
#   ./run.sh              the desktop program: the main window, with the register "datos.nxd"
#                         in the directory you run it from
#   ./run.sh ARGS...      the command-line companion: ./run.sh quote --category 1 --persons 2 ...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/scripts/packages.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"

build="$here/build/release"
if [ ! -f "$build/build.ninja" ]; then
    echo "Primera compilación de tasvel: unos diez minutos; su avance se muestra a continuación." >&2
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTASVEL_BUILD_TESTS=OFF -DTASVEL_BUILD_BENCH=OFF >/dev/null
# The build's progress goes to standard error, a line per step, so that what the command-line
# companion prints on standard output stays its own; an up-to-date build says nothing.
cmake --build "$build" | sed -u '/^ninja: no work to do\.$/d' >&2

cli="$build/cli/tasvel-cli"
app="$build/app/tasvel"

if [ $# -gt 0 ]; then
    exec "$cli" "$@"
fi

if [ ! -x "$app" ]; then
    echo "Ejemplo: tasvel-cli quote --category 1 --persons 2 2016-07-10 2016-07-17"
    exec "$cli" quote --category 1 --persons 2 2016-07-10 2016-07-17
fi

# Without a display the window cannot open: say so plainly instead of a Qt platform error.
no_display() {
    echo "No hay pantalla ($1): la ventana de tasvel no puede abrirse aquí." >&2
    echo "Use el programa de línea de órdenes, por ejemplo:" >&2
    echo "  ./run.sh quote --category 1 --persons 2 2016-07-10 2016-07-17" >&2
    echo "  ./run.sh --help" >&2
    echo "o abra la ventana en una pantalla virtual: xvfb-run -a $app" >&2
    exit 1
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    no_display "DISPLAY no está definido"
fi

# A display that is named but cannot be reached makes Qt stop with a platform error of its
# own; the program's messages are kept aside and shown when it ends.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
{ "$app" 2>"$log"; } 2>/dev/null || status=$?
if grep -qE "could not connect to display|Could not load the Qt platform plugin|no Qt platform plugin could be initialized" "$log"; then
    no_display "no se puede conectar con ${DISPLAY:-${WAYLAND_DISPLAY:-}}"
fi
cat "$log" >&2
exit "$status"
