#!/usr/bin/env bash
# Builds the Debian package (./package.sh, reusing build/release) and judges it as installed:
# unpacked into a temporary root, its programs run from there, its menu entry, software-centre
# description and manual pages checked with the distribution's own tools, and lintian's verdict.
# Prints one PASSED, SKIPPED or FAILED line per check; a check whose tool is missing is skipped.
# Exit status 1 when any check failed.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

passed=0
failed=0
skipped=0
pass() {
    echo "PASSED  $1"
    passed=$((passed + 1))
}
fail() {
    echo "FAILED  $1"
    failed=$((failed + 1))
}
skip() {
    echo "SKIPPED $1 ($2)"
    skipped=$((skipped + 1))
}
finish() {
    echo "package: $passed passed, $failed failed, $skipped skipped"
    [ "$failed" -eq 0 ]
    exit
}
has() { command -v "$1" >/dev/null 2>&1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== Debian package"
if ! has dpkg-deb || ! has dpkg-shlibdeps || ! has cpack; then
    skip "the package is built and unpacked" "dpkg-deb, dpkg-shlibdeps or cpack missing"
    finish
fi
if ! ./package.sh "$work" >"$work/package.log" 2>&1; then
    cat "$work/package.log"
    fail "./package.sh builds the package"
    finish
fi
deb="$(tail -n 1 "$work/package.log")"
version="$(dpkg-deb --field "$deb" Version)"
if [ "$(basename "$deb")" = "tasvel_${version}_amd64.deb" ] &&
    dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' &&
    dpkg-deb --field "$deb" Depends | grep -q 'qt6-translations-l10n'; then
    pass "./package.sh builds $(basename "$deb") with its dependencies"
else
    fail "./package.sh builds tasvel_${version}_amd64.deb with its dependencies"
    dpkg-deb --info "$deb"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin"

# Every file in its place, and none of the programs names the build tree (no RPATH into it,
# no helper looked for there).
missing=()
for path in usr/bin/tasvel usr/bin/tasvel-cli usr/libexec/tasvel/tasvel-cli-print \
    usr/share/applications/com.tarvenix.tasvel.desktop \
    usr/share/metainfo/com.tarvenix.tasvel.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/tasvel.svg \
    usr/share/icons/hicolor/48x48/apps/tasvel.png \
    usr/share/icons/hicolor/128x128/apps/tasvel.png \
    usr/share/icons/hicolor/256x256/apps/tasvel.png \
    usr/share/man/man1/tasvel.1.gz usr/share/man/man1/tasvel-cli.1.gz \
    usr/share/bash-completion/completions/tasvel-cli \
    usr/share/doc/tasvel/copyright usr/share/doc/tasvel/changelog.gz; do
    [ -e "$root/$path" ] || missing+=("$path")
done
if [ ${#missing[@]} -eq 0 ] &&
    ! grep -l -F "$here/build" "$bin/tasvel" "$bin/tasvel-cli" \
        "$root/usr/libexec/tasvel/tasvel-cli-print" >/dev/null; then
    pass "installed files in place, no program names the build tree"
else
    fail "installed files in place (missing: ${missing[*]:-none}), no program names the build tree"
fi

echo "== menu entry and software centre"
if has desktop-file-validate; then
    if desktop-file-validate "$root"/usr/share/applications/*.desktop >"$work/desktop.log" 2>&1 &&
        [ ! -s "$work/desktop.log" ]; then
        pass "desktop-file-validate on the menu entry"
    else
        cat "$work/desktop.log"
        fail "desktop-file-validate on the menu entry"
    fi
else
    skip "desktop-file-validate on the menu entry" "desktop-file-validate missing"
fi
if has appstreamcli; then
    if appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml \
        >"$work/appstream.log" 2>&1; then
        pass "appstreamcli validate --no-net on the metainfo"
    else
        cat "$work/appstream.log"
        fail "appstreamcli validate --no-net on the metainfo"
    fi
else
    skip "appstreamcli validate --no-net on the metainfo" "appstreamcli missing"
fi
if has rsvg-convert; then
    stale=()
    for size in 48 128 256; do
        rsvg-convert --width "$size" --height "$size" dist/icons/tasvel.svg \
            --output "$work/icon-$size.png"
        cmp -s "$work/icon-$size.png" "dist/icons/tasvel-$size.png" || stale+=("$size")
    done
    if [ ${#stale[@]} -eq 0 ]; then
        pass "the PNG icons are rendered from the current SVG"
    else
        fail "the PNG icons are rendered from the current SVG (run dist/icons/render.sh: ${stale[*]})"
    fi
else
    skip "the PNG icons are rendered from the current SVG" "rsvg-convert missing"
fi

echo "== lintian"
if has lintian; then
    lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
    status=$?
    sed 's/^/  /' "$work/lintian.log"
    if [ "$status" -eq 0 ] && ! grep -q '^E: ' "$work/lintian.log"; then
        pass "lintian reports no error ($(grep -c '^W: ' "$work/lintian.log") warnings)"
    else
        fail "lintian reports no error"
    fi
else
    skip "lintian reports no error" "lintian missing"
fi

echo "== the installed programs"
# A home of their own: the settings and the register stay inside the temporary folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
cd "$HOME"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/tasvel-cli" --version 2>&1)"
out_app="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/tasvel" --version 2>&1)"
if [ "$out" = "tasvel-cli $version" ] && [ "$out_app" = "tasvel $version" ]; then
    pass "tasvel-cli --version and tasvel --version (no display) give $version"
else
    fail "tasvel-cli --version and tasvel --version give $version: '$out' / '$out_app'"
fi

out="$("$bin/tasvel-cli" quote --category 1 --persons 2 2016-07-10 2016-07-17 2>&1)"
if grep -qx 'Total: 30,80 €' <<<"$out"; then
    pass "installed tasvel-cli quotes a stay"
else
    fail "installed tasvel-cli quotes a stay: $out"
fi

helper="$root/usr/libexec/tasvel/tasvel-cli-print"
"$bin/tasvel-cli" save --ref A-17 --name "Zid Vedo" --persons 2 --category 1 \
    2016-07-01 2016-07-08 >/dev/null 2>&1
"$bin/tasvel-cli" receipt 1 --pdf "$work/recibo.pdf" >"$work/receipt.log" 2>&1
receipt_status=$?
# Without the installed helper the receipt cannot be printed: the one found is that one.
chmod -x "$helper"
"$bin/tasvel-cli" receipt 1 --pdf "$work/sin-ayudante.pdf" >"$work/nohelper.log" 2>&1
nohelper_status=$?
chmod +x "$helper"
if [ "$receipt_status" -eq 0 ] && [ "$(head -c 4 "$work/recibo.pdf" 2>/dev/null)" = "%PDF" ] &&
    [ "$nohelper_status" -eq 1 ] && [ ! -e "$work/sin-ayudante.pdf" ] &&
    grep -q 'tasvel-cli-print' "$work/nohelper.log"; then
    if has pdftotext && ! pdftotext "$work/recibo.pdf" - | grep -q 'Nombre: Zid Vedo'; then
        fail "installed tasvel-cli writes a receipt --pdf through the installed helper (text)"
    else
        pass "installed tasvel-cli writes a receipt --pdf through the installed helper"
    fi
else
    cat "$work/receipt.log" "$work/nohelper.log"
    fail "installed tasvel-cli writes a receipt --pdf through the installed helper"
fi

out="$(QT_QPA_PLATFORM=offscreen "$bin/tasvel" --check-install 2>&1)"
if grep -q '^Botones: Aceptar, Cancelar, Sí, No$' <<<"$out"; then
    pass "installed tasvel starts offscreen with Qt's Spanish texts"
else
    echo "$out"
    fail "installed tasvel starts offscreen with Qt's Spanish texts"
fi
cd "$here"

echo "== manual pages"
if has man && has groff; then
    for page in tasvel tasvel-cli; do
        LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" \
            >"$work/$page.txt" 2>"$work/$page.err"
        if [ $? -eq 0 ] && [ ! -s "$work/$page.err" ] && grep -q 'datos.nxd' "$work/$page.txt"; then
            pass "man -l renders $page(1) without warnings"
        else
            cat "$work/$page.err"
            fail "man -l renders $page(1) without warnings"
        fi
    done
else
    skip "man -l renders the manual pages" "man or groff missing"
fi

echo "== bash completion"
# Every command of the usage and every option of each command's --help is completed.
completion="$root/usr/share/bash-completion/completions/tasvel-cli"
commands="$("$bin/tasvel-cli" --help | sed -n '/^Órdenes:/,/^$/s/^  \([a-z]\+\) .*/\1/p')"
uncompleted=()
for command in $commands; do
    grep -q "^    local commands=\".*\b$command\b" "$completion" || uncompleted+=("$command")
    line="$(grep "^        $command) options=" "$completion")"
    for option in $("$bin/tasvel-cli" "$command" --help 2>&1 | grep -o -- '--[a-z]\+' | sort -u); do
        [ "$option" = "--help" ] && continue
        grep -q -- "$option\b" <<<"$line" || uncompleted+=("$command $option")
    done
done
if [ -n "$commands" ] && [ ${#uncompleted[@]} -eq 0 ] && bash -n "$completion"; then
    pass "bash completion covers every command and option of tasvel-cli"
else
    fail "bash completion covers every command and option (missing: ${uncompleted[*]:-none})"
fi

finish
