#!/usr/bin/env bash
# The translation template and files (gettext's xgettext and msgmerge).
#   scripts/update-translations.sh          writes languages/zarvo.pot from the marked texts
#                                           (Tr/TrNoop in core and zarvo-cli, tr in the windows) and brings
#                                           every languages/*.po in step with it
#   scripts/update-translations.sh --check  exits 1 when the committed template is stale
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# Writes the template to $1.
extract() {
  find src/core src/gui src/cli -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$1.files"
  xgettext --language=C++ --from-code=UTF-8 --sort-output --no-location --no-wrap \
    --keyword= --keyword=Tr:1,1t --keyword=Tr:1c,2,2t --keyword=TrNoop:1 --keyword=BeyondLimit:2 \
    --keyword=tr:1,1t --keyword=tr:1,2c,2t --keyword=QT_TR_NOOP:1 \
    --keyword=translate:2,2t --keyword=translate:1c,2,3t \
    --package-name=Zarvo --package-version="12.99N" --msgid-bugs-address="the maker of Zarvo" \
    --files-from="$1.files" --output="$1" 2>"$1.log" || { cat "$1.log" >&2; exit 1; }
  # The messages keep the CR LF line breaks the program has always shown; xgettext's
  # warning about them is no news.
  grep -v "should not contain the '\\\\r' escape sequence" "$1.log" >&2 || true
  rm -f "$1.files" "$1.log"
  # The creation date changes on every run; the template is the same without it.
  sed -i -e '/^"POT-Creation-Date:/d' -e 's/charset=CHARSET/charset=UTF-8/' \
    -e '1,4c\# The texts of Zarvo, extracted from the program by scripts/update-translations.sh.' "$1"
}

if [ "${1:-}" = "--check" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  extract "$work/zarvo.pot"
  if ! diff -u languages/zarvo.pot "$work/zarvo.pot" >"$work/diff"; then
    echo "languages/zarvo.pot is stale; run scripts/update-translations.sh"
    head -40 "$work/diff"
    exit 1
  fi
  echo "languages/zarvo.pot is up to date"
  exit 0
fi

extract languages/zarvo.pot
shopt -s nullglob
for po in languages/*.po; do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap --sort-output \
    "$po" languages/zarvo.pot 2>&1 | grep -v "should not contain the '\\\\r' escape sequence" >&2 || true
done
