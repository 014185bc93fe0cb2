#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (AddressSanitizer and UndefinedBehaviorSanitizer)
# into build-fuzz/, replays the committed corpus and regression inputs through each, and
# fuzzes each for SECONDS. New inputs go to a folder of the caller's (a scratch folder by
# default), so the committed corpus stays as it is; a crashing input is kept in
# build-fuzz/artifacts/. The exit status says whether every step held; the checks of the fuzz
# stage (tests/system/fuzz/) run the steps one by one and judge them.
# Usage: scripts/fuzz.sh [SECONDS]            build, replay and fuzz every harness (default 30)
#        scripts/fuzz.sh build                 build the harnesses
#        scripts/fuzz.sh harnesses             print the harnesses' names
#        scripts/fuzz.sh replay HARNESS        replay the committed inputs through one
#        scripts/fuzz.sh fuzz HARNESS SECONDS NEW_INPUTS_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
harnesses=(BmpReader JpegReader TextureLoad)
seeds=(fuzz/corpus/bmp fuzz/corpus/jpeg fuzz/regressions)
artifacts=$PWD/build-fuzz/artifacts
# No single allocation of an accepted image comes near 64 MB (4 M pixels of 4 bytes is 16);
# libFuzzer reports any larger one as a fault, with the input that asked for it.
options=(-malloc_limit_mb=64 -rss_limit_mb=1024 -timeout=10 -print_final_stats=1
         "-artifact_prefix=$artifacts/")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

build() {
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DMAZE_BUILD_FUZZ=ON -DMAZE_SANITIZERS=address,undefined \
    -DMAZE_BUILD_TESTS=OFF -DMAZE_BUILD_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j"$(nproc)" --target "${harnesses[@]/#/fuzz_}"
  mkdir -p "$artifacts"
}

program() {
  local name
  for name in "${harnesses[@]}"; do
    [ "$name" = "$1" ] && { echo "build-fuzz/fuzz/fuzz_$1"; return; }
  done
  echo "fuzz: no harness $1 (there are ${harnesses[*]})" >&2
  return 2
}

replay() { "$(program "$1")" "${options[@]}" -runs=0 "${seeds[@]}"; }

fuzz() {
  mkdir -p "$3"
  "$(program "$1")" "${options[@]}" -max_total_time="$2" "$3" "${seeds[@]}"
}

case "${1:-30}" in
  build) build ;;
  harnesses) printf '%s\n' "${harnesses[@]}" ;;
  replay) replay "${2:?usage: scripts/fuzz.sh replay HARNESS}" ;;
  fuzz) fuzz "${2:?usage: scripts/fuzz.sh fuzz HARNESS SECONDS DIR}" "${3:?}" "${4:?}" ;;
  *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] | build | harnesses | replay HARNESS | fuzz HARNESS SECONDS DIR" >&2; exit 2 ;;
  *)
    build
    new_inputs=$(mktemp -d "${TMPDIR:-/tmp}/maze-fuzz.XXXXXX")
    trap 'rm -rf "$new_inputs"' EXIT
    for harness in "${harnesses[@]}"; do
      replay "$harness"
      fuzz "$harness" "$1" "$new_inputs/$harness"
    done
    ;;
esac
