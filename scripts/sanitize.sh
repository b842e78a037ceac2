#!/usr/bin/env bash
# The checks that need a second build: the core, solver and command-line tests under
# AddressSanitizer and UBSan (the "asan" preset), then each fuzz target for a while
# (clang and libFuzzer, with the same sanitizers).
#   scripts/sanitize.sh                  # both
#   ZARVO_FUZZ_SECONDS=600 scripts/sanitize.sh fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-all}"
scripts/install-deps.sh --with-clang

if [ "$what" = all ] || [ "$what" = tests ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --test-dir build/asan --output-on-failure -j "$(nproc)"
fi

if [ "$what" = all ] || [ "$what" = fuzz ]; then
  seconds="${ZARVO_FUZZ_SECONDS:-60}"
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZARVO_FUZZ=ON \
        -DZARVO_BUILD_GUI=OFF -DZARVO_BUILD_TESTS=OFF -DZARVO_BUILD_BENCH=OFF >/dev/null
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
  cmake --build build/fuzz --target "${targets[@]}"
  run_fuzz() {  # name, dictionary, seed folders...
    local name="$1" dict="$2"; shift 2
    local work; work="$(mktemp -d)"
    echo "Fuzzing $name for ${seconds} s"
    build/fuzz/bin/"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -dict="$dict" -print_final_stats=1 "$work" "$@" 2>"$work.log" || {
      tail -n 60 "$work.log"; rm -rf "$work" "$work.log"; return 1; }
    grep -E '^stat::number_of_executed_units' "$work.log" || true
    rm -rf "$work" "$work.log"
  }
  for name in "${targets[@]}"; do
    # shellcheck disable=SC2086  # the dictionary and seed folders are separate words
    run_fuzz "$name" ${inputs[$name]}
  done
  echo "Fuzzing: ${#targets[@]} passed, 0 failed"
fi
