#!/usr/bin/env bash
# Makes the pictures of the user guide (docs/guide/images/*.png) from the real program,
# run under Xvfb on the example file, with keys sent by xdotool and windows taken by
# ImageMagick's import. Usage: scripts/guide-screenshots.sh [BUILD_DIR] [DISPLAY_NUMBER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
display=":${2:-99}"
images=docs/guide/images
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "guide-screenshots.sh: needs $tool" >&2; exit 1; }
done

tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY="$display" HOME="$tmp" ZARVO_DATA_DIR="$tmp/data" ZARVO_DOCUMENTS_DIR="$tmp/docs"
mkdir -p "$tmp/data" "$tmp/docs" "$images"
# The first start's placement hint is already seen; the window stands in the corner.
printf '[Options]\nAskFileEXT=False\n[Windows]\nForm=0,0,1040,800\n' >"$tmp/data/Zarvo12 Options.INI"
cp examples/example.pbn "$tmp/"

# The window whose title matches $1, once it is there.
window() { xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
keys() { xdotool windowfocus --sync "$1"; shift; xdotool key --delay 150 "$@"; sleep 1; }
# The screen's picture cut to the window: what a user sees there, windows above it included
# (the comment window stands over the main window's corner).
shot() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$images/$2"
  echo "wrote $images/$2"
}

"$build/bin/zarvo" "$tmp/example.pbn" >"$tmp/zarvo.log" 2>&1 &
pids+=($!)
main=$(window '^Zarvo 12')
sleep 4  # the DD tables of the example are computed on opening
shot "$main" main-window.png

# Three cards of the replay with their double-dummy values.
keys "$main" Return Return Return
xdotool mousemove --window "$main" 0 0
shot "$main" replay.png
keys "$main" Home

keys "$main" ctrl+o
options=$(window 'Get Zarvo Options')
shot "$options" options.png
keys "$options" Escape

keys "$main" ctrl+h
help=$(window 'User Guide')
shot "$help" help-window.png
keys "$help" Escape
