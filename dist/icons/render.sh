#!/usr/bin/env bash
# Renders the icon's PNG sizes from tasvel.svg (needs rsvg-convert, Debian package librsvg2-bin).
# The PNGs are kept in the repository, so building needs no SVG renderer; run this after a change
# of the SVG and commit what it writes.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 128 256; do
    rsvg-convert --width "$size" --height "$size" tasvel.svg --output "tasvel-$size.png"
done
