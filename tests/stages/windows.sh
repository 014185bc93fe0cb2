#!/usr/bin/env bash
# The Windows build: cross-built with mingw-w64 (scripts/build-windows.sh), then run under
# Wine on a private Xvfb and compared with the native build (tests/system/windows/, pytest).
# About 5 minutes on a two-core machine once the packages are installed and the builds
# are current; a first build adds libjpeg-turbo and the cross build.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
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

# The checks start their own Xvfb, and keep their Wine prefix in build-windows/wineprefix.
start=$(date +%s)
# Debian's pytest, whatever python3 comes first on PATH; no bytecode written into the tree.
# OPTION=VALUE: before pytest knows its options, a separate value would pass for a test path.
PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/windows --build=build \
  --windows-build=build-windows --windows-zip=dist/maze-windows-x86_64.zip
echo "windows: Wine checks done in $(($(date +%s) - start)) s"
