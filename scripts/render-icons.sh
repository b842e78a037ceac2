#!/usr/bin/env bash
# Renders packaging/zarvo.svg into the PNG sizes of the icon theme (packaging/icons/NxN).
# Run after changing the drawing; the PNG files are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/../packaging"
command -v rsvg-convert >/dev/null || { echo "render-icons.sh: needs rsvg-convert (librsvg2-bin)" >&2; exit 1; }
for size in 16 32 48 64 128 256; do
  mkdir -p "icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" zarvo.svg -o "icons/${size}x${size}/zarvo.png"
done
