#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UBSan) and runs each for
# the given number of seconds (default 60), two at a time, from the committed seed
# corpora (fuzz/corpus: the sample pictures, PNGs, settings texts, names) and the seeds
# fuzz_seeds writes of the test fixtures' kinds (build-fuzz/seeds). New inputs collect
# in build-fuzz/corpus-TARGET; each run's figures in build-fuzz/fuzz_TARGET.log.
# Usage: fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  # The comment at the top of this script is its usage.
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
  exit 0
fi
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(spr scr rmb load_picture png convert encoders guest_rules image_plugin pixbuf_spr
           pixbuf_rmb settings_text names zip)
fi
./scripts/setup.sh fuzz
cmake -S . -B build-fuzz -G Ninja -DKADROMIR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz
build-fuzz/fuzz/fuzz_seeds build-fuzz/seeds

seeds_of() { # TARGET -> the folders its seeds come from
  case "$1" in
    settings_text | names) echo "fuzz/corpus/$1" ;;
    png) echo "fuzz/corpus/png build-fuzz/seeds/png" ;;
    encoders) echo "build-fuzz/seeds/encoders" ;;
    zip) echo "build-fuzz/seeds/zip" ;;
    guest_rules) echo "fuzz/corpus/pictures build-fuzz/seeds/guest build-fuzz/seeds/png" ;;
    *) echo "fuzz/corpus/pictures build-fuzz/seeds/pictures" ;;
  esac
}

run_one() { # TARGET
  local corpus="build-fuzz/corpus-$1" seeds
  mkdir -p "$corpus"
  for seeds in $(seeds_of "$1"); do
    cp -n "$seeds"/* "$corpus"/
  done
  QT_QPA_PLATFORM=offscreen "build-fuzz/fuzz/fuzz_$1" -max_total_time="$seconds" -max_len=70000 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/$1-" "$corpus" >"build-fuzz/fuzz_$1.log" 2>&1
  local status=$?
  echo "== fuzz_$1 for ${seconds}s: exit $status"
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added|SUMMARY|==[0-9]+==ERROR)' \
      "build-fuzz/fuzz_$1.log" || true
  return "$status"
}

status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for target in "${targets[@]:i:2}"; do
    run_one "$target" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
done
exit "$status"
