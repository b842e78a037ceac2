#!/usr/bin/env bash
# Installs the build into a temporary root (DESTDIR, prefix /usr) and runs both programs
# from there: zarvo-cli and zarvo must find the solver library in their private library
# folder, and zarvo opens the example offscreen. Then checks the desktop files.
# Usage: install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake_command=$1
build=$2

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root/dest" "$cmake_command" --install "$build" --prefix /usr >"$root/install.log" ||
  { cat "$root/install.log" >&2; fail "cmake --install"; }
usr="$root/dest/usr"
bin="$usr/bin"

# The layout.
for file in bin/zarvo bin/zarvo-cli share/zarvo/examples/example.pbn share/zarvo/guide/index.html \
            share/man/man1/zarvo-cli.1 share/man/man1/zarvo.1 \
            share/bash-completion/completions/zarvo-cli \
            share/applications/org.zarvo.Zarvo.desktop share/metainfo/org.zarvo.Zarvo.metainfo.xml \
            share/mime/packages/zarvo.xml share/icons/hicolor/scalable/apps/zarvo.svg \
            share/icons/hicolor/48x48/apps/zarvo.png; do
  [ -e "$usr/$file" ] || fail "not installed: $file"
done
library=$(find "$usr/lib" -path '*/zarvo/libzarvo.so')
[ -n "$library" ] || fail "libzarvo.so is not in a private folder under lib"
[ ! -e "$bin/libzarvo.so" ] || fail "libzarvo.so installed beside the programs"
find "$usr" -name 'libzarvo.so*' -path '*/lib/libzarvo.so*' | grep -q . &&
  fail "libzarvo.so installed on the system library path"

# The programs, run from the installed tree.
"$bin/zarvo-cli" --help | grep -q '^Commands:' || fail "zarvo-cli --help"
[ "$("$bin/zarvo-cli" --version)" = "zarvo-cli 12.99N" ] || fail "zarvo-cli --version"
[ "$("$bin/zarvo" --version)" = "zarvo 12.99N" ] || fail "zarvo --version"
"$bin/zarvo" --help | grep -q '^Usage: zarvo' || fail "zarvo --help"

work="$root/work"
mkdir -p "$work" "$root/data" "$root/docs"
cp "$usr/share/zarvo/examples/example.pbn" "$work/"
export ZARVO_DATA_DIR="$root/data" ZARVO_DOCUMENTS_DIR="$root/docs" HOME="$root"
# A DD table needs the solver library, found only in the private folder: each hand holds
# one suit, so every side takes all 13 tricks in its own suits.
table=$(echo "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432" |
        "$bin/zarvo-cli" dd 2>"$root/dd.log") || { cat "$root/dd.log" >&2; fail "zarvo-cli dd"; }
[ "$(echo "$table" | cut -f2)" = "0D0D0D0D000D0D0D0D00" ] || fail "zarvo-cli dd gave: $table"
"$bin/zarvo-cli" open --quiet "$work/example.pbn" >/dev/null || fail "zarvo-cli open the example"

# The window, offscreen: the placement hint of the first start is already seen.
printf '[Options]\nAskFileEXT=False\n' >"$root/data/Zarvo12 Options.INI"
QT_QPA_PLATFORM=offscreen timeout 60 "$bin/zarvo" --screenshot "$root/window.png" \
  "$work/example.pbn" >"$root/zarvo.log" 2>&1 || { cat "$root/zarvo.log" >&2; fail "zarvo --screenshot"; }
[ -s "$root/window.png" ] || fail "no picture of the window"

# The desktop files, with the validators when they are installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$usr/share/applications/org.zarvo.Zarvo.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$usr/share/metainfo/org.zarvo.Zarvo.metainfo.xml" >"$root/as.log" 2>&1 ||
    { cat "$root/as.log" >&2; fail "appstreamcli validate"; }
fi
if command -v update-mime-database >/dev/null; then
  mkdir -p "$root/mime/packages"
  cp "$usr/share/mime/packages/zarvo.xml" "$root/mime/packages/"
  update-mime-database "$root/mime" 2>/dev/null || fail "update-mime-database"
  grep -q 'application/x-bridge-pbn:\*\.pbn' "$root/mime/globs" || fail "no glob for *.pbn"
  grep -q 'application/x-bridge-lin:\*\.lin' "$root/mime/globs" || fail "no glob for *.lin"
fi
grep -q '^MimeType=application/x-bridge-pbn;application/x-bridge-lin;$' \
  "$usr/share/applications/org.zarvo.Zarvo.desktop" || fail "zarvo is not the handler of PBN and LIN"
echo "installed tree works"
