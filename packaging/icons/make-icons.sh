#!/usr/bin/env bash
# Renders the PNG sizes of the icon from vintrel.svg (needs rsvg-convert, Debian librsvg2-bin).
# Its output is committed, so a build needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" vintrel.svg -o "vintrel-$size.png"
done
