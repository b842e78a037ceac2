#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zarvo on FILE or on the bundled example.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
file="${1:-examples/example.pbn}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); Zarvo is a desktop program." >&2
  echo "Start it from a graphical session, or under Xvfb: xvfb-run ./run.sh" >&2
  exit 1
fi
exec build/release/bin/zarvo "$file"
