#!/usr/bin/env bash
# The installed game and its Debian package (tests/system/package/ and tests/system/installed/,
# pytest): the packaged icons against make-tiles', cmake --install into a scratch prefix (its
# files, the desktop entry and AppStream metainfo validated), cpack -G DEB (the package's files
# and Depends, lintian); then the installed game started from another folder under a private
# Xvfb with a window manager (its frame, then F11 and Alt+Enter full screen).
# Builds into build-package/ (no tests, no benchmarks), so it does not disturb build/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/exit.sh
source scripts/install-deps.sh
maze_install_stage package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAZE_BUILD_TESTS=OFF \
  -DMAZE_BUILD_BENCH=OFF >/dev/null
cmake --build build-package -j"$(nproc)"

work=$(mktemp -d "${TMPDIR:-/tmp}/maze-package.XXXXXX")
on_exit "rm -rf '$work'"
# Debian's pytest; OPTION=VALUE, since before pytest knows its options a separate value passes
# for a path. The package checks install into the prefix the installed game is then run from;
# both runs report, whichever fails.
status=0
PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/package --package-build=build-package \
  --package-prefix="$work/prefix" || status=$?
PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/installed --installed-maze="$work/prefix/bin/maze" \
  --installed-capture=build-package/maze-capture || status=$?
exit "$status"
