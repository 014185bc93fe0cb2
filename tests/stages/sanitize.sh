#!/usr/bin/env bash
# Every GoogleTest suite, the end-to-end checks and the bad tile sheets again, built with
# clang under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer in build-asan/.
# Any report ends the program that made it (abort: status 134), so no report passes unseen.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
source scripts/lib/x11.sh
maze_install_stage sanitize
command -v clang++ >/dev/null || { echo "sanitize: clang++ not found" >&2; exit 1; }

# -O1: the sanitizers' checks need no more, and the build is the stage's main cost. The
# benchmarks are built (not run), so that every target is known to build with clang too.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMAZE_SANITIZERS=address,undefined -DMAZE_BUILD_BENCH=ON
cmake --build build-asan -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitize/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
start_xvfb
(cd build-asan && ctest --output-on-failure -j"$(nproc)")
PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/game tests/system/sheets --build=build-asan
