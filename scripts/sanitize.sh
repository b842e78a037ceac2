#!/usr/bin/env bash
# The checks that need a second build (the "asan" preset, clang): the core, solver and
# command-line tests under AddressSanitizer and UBSan, then each fuzz target for a while
# with the same sanitizers, as many at once as there are processors.
#   scripts/sanitize.sh                  # both
#   scripts/sanitize.sh tests
#   ZARVO_FUZZ_SECONDS=600 scripts/sanitize.sh fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-all}"
scripts/install-deps.sh --with-clang
cmake --preset asan >/dev/null

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

if [ "$what" = all ] || [ "$what" = tests ]; then
  cmake --build --preset asan
  ctest --test-dir build/asan --output-on-failure -j "$(nproc)"
fi

if [ "$what" = all ] || [ "$what" = fuzz ]; then
  # Every target of fuzz/ with its dictionary and seed folders; a target missing here fails.
  declare -A inputs=(
    [pbn_reader_fuzz]="fuzz/pbn.dict tests/fixtures/pbn"
    [lin_reader_fuzz]="fuzz/lin_reader_fuzz.dict tests/fixtures/lin"
    [hand_list_reader_fuzz]="fuzz/hand_list.dict tests/fixtures/web"
    [movie_reader_fuzz]="fuzz/lin_reader_fuzz.dict tests/fixtures/lin"
    [html_text_fuzz]="fuzz/html.dict tests/fixtures/web"
    [viewer_link_fuzz]="fuzz/html.dict tests/fixtures/lin"
    [po_reader_fuzz]="fuzz/po.dict languages"
  )
  targets=()
  for source in fuzz/*_fuzz.cpp; do
    name="$(basename "$source" .cpp)"
    if [ -z "${inputs[$name]+set}" ]; then
      echo "scripts/sanitize.sh: no dictionary or seeds for $name"; exit 1
    fi
    targets+=("$name")
  done
  cmake --build --preset asan --target "${targets[@]}"

  seconds="${ZARVO_FUZZ_SECONDS:-60}"
  logs="$(mktemp -d)"
  trap 'rm -rf "$logs"' EXIT
  run_fuzz() {  # name, dictionary, seed folders...; leaves the exit status in NAME.status
    local name="$1" dict="$2" status=0; shift 2
    mkdir -p "$logs/$name"
    build/asan/bin/"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -dict="$dict" -print_final_stats=1 "$logs/$name" "$@" >"$logs/$name.log" 2>&1 || status=$?
    echo "$status" >"$logs/$name.status"
  }
  echo "Fuzzing ${#targets[@]} targets for ${seconds} s each"
  running=0
  for name in "${targets[@]}"; do
    # shellcheck disable=SC2086  # the dictionary and seed folders are separate words
    run_fuzz "$name" ${inputs[$name]} &
    running=$((running + 1))
    if [ "$running" -ge "$(nproc)" ]; then wait -n; running=$((running - 1)); fi
  done
  wait
  failed=0
  for name in "${targets[@]}"; do
    if [ "$(cat "$logs/$name.status")" = 0 ]; then
      echo "$name: $(grep -E '^stat::number_of_executed_units' "$logs/$name.log" || echo ok)"
    else
      echo "$name: FAILED"; tail -n 60 "$logs/$name.log"; failed=$((failed + 1))
    fi
  done
  echo "Fuzzing: $(( ${#targets[@]} - failed )) passed, $failed failed"
  [ "$failed" -eq 0 ]
fi
