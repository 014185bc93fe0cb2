#!/usr/bin/env bash
# The arm64 build (Raspberry Pi OS, Debian arm64): cross-built with Debian's aarch64 GCC
# (scripts/build-arm64.sh) and run under qemu user-mode emulation on this machine: every
# GoogleTest suite through ctest on a private Xvfb, then the system checks against the x86-64
# build (tests/system/arm64/, pytest): maze-capture's frames and --state to the bit, the real
# game's window, and the arm64 Debian package, made twice. Nothing here runs on arm64 hardware.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
source scripts/lib/x11.sh
maze_install_stage arm64
jobs=${MAZE_JOBS:-$(nproc)}

start_xvfb
work=$(mktemp -d "${TMPDIR:-/tmp}/maze-arm64.XXXXXX")
on_exit "rm -rf '$work'"

start=$(date +%s)
scripts/build-arm64.sh
scripts/build-arm64.sh --deb "$work/one"
echo "arm64: cross build and package done in $(($(date +%s) - start)) s"
# The package again from the same build: its bytes must not change.
scripts/build-arm64.sh --deb "$work/two" >/dev/null

# The frames to compare against come from the x86-64 build of the same sources.
start=$(date +%s)
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs" --target maze maze-capture
echo "arm64: x86-64 programs built in $(($(date +%s) - start)) s"

start=$(date +%s)
(cd build-arm64 && ctest --output-on-failure -j"$jobs")
echo "arm64: ctest under qemu done in $(($(date +%s) - start)) s"
version=$(scripts/project-version.sh)
# Debian's pytest, whatever python3 comes first on PATH; no bytecode written into the tree.
# OPTION=VALUE: before pytest knows its options, a separate value would pass for a test path.
PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/arm64 --build=build --arm64-build=build-arm64 \
  --arm64-deb="$work/one/maze_${version}_arm64.deb" \
  --arm64-deb-again="$work/two/maze_${version}_arm64.deb"
