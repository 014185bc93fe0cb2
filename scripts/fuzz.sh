#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (AddressSanitizer and UndefinedBehaviorSanitizer)
# into build-fuzz/, replays the committed corpus and regression inputs through each, then
# fuzzes each for SECONDS (default 30). New inputs go to a scratch folder, so the committed
# corpus stays as it is; a crashing input is kept in build-fuzz/artifacts/.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/checks.sh
source scripts/lib/exit.sh
seconds=${1:-30}
harnesses=(BmpReader JpegReader TextureLoad)

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMAZE_BUILD_FUZZ=ON -DMAZE_SANITIZERS=address,undefined \
  -DMAZE_BUILD_TESTS=OFF -DMAZE_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${harnesses[@]/#/fuzz_}"

artifacts=$PWD/build-fuzz/artifacts
mkdir -p "$artifacts"
scratch_dir scratch
seeds=(fuzz/corpus/bmp fuzz/corpus/jpeg fuzz/regressions)
# No single allocation of an accepted image comes near 64 MB (4 M pixels of 4 bytes is 16);
# libFuzzer reports any larger one as a fault, with the input that asked for it.
options=(-malloc_limit_mb=64 -rss_limit_mb=1024 -timeout=10 -print_final_stats=1
         "-artifact_prefix=$artifacts/")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for harness in "${harnesses[@]}"; do
  program=build-fuzz/fuzz/fuzz_$harness
  log=$scratch/$harness.log
  if "$program" "${options[@]}" -runs=0 "${seeds[@]}" >"$log" 2>&1; then
    pass "$harness replays $(find "${seeds[@]}" -type f | wc -l) committed inputs"
  else
    fail "$harness on a committed input"
    tail -n 30 "$log"
    continue
  fi
  mkdir -p "$scratch/$harness"
  if "$program" "${options[@]}" -max_total_time="$seconds" "$scratch/$harness" "${seeds[@]}" \
      >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
    pass "$harness fuzzed ${runs:-?} inputs in ${took:-?} s ($(ls "$scratch/$harness" | wc -l) new corpus entries)"
  else
    fail "$harness found a fault (input in $artifacts)"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -n 10
    tail -n 40 "$log"
  fi
done
checks_summary fuzz
