#!/usr/bin/env bash
# The Windows build: cross-built with mingw-w64 (scripts/build-windows.sh), then run under
# Wine on a private Xvfb and compared with the native build (tests/windows/run.sh).
# About 5 minutes on a two-core machine once the packages are installed and the builds
# are current; a first build adds libjpeg-turbo and the cross build.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
source scripts/lib/x11.sh
maze_install_stage windows

start=$(date +%s)
scripts/build-windows.sh
echo "windows: cross build done in $(($(date +%s) - start)) s"

# The frames to compare against come from the native build; only what the comparison
# runs is built here, so the stage does not wait for every suite.
start=$(date +%s)
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target maze maze-capture frame-diff make-tiles send-close
echo "windows: native programs built in $(($(date +%s) - start)) s"

start_xvfb
start=$(date +%s)
tests/windows/run.sh build-windows build dist/maze-windows-x86_64.zip
echo "windows: Wine checks done in $(($(date +%s) - start)) s"
