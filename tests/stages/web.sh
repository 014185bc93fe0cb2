#!/usr/bin/env bash
# The browser build: scripts/build-web.sh, the GoogleTest suites that need no display built
# with em++ and run under node through ctest, then headless Chromium against the Linux
# maze-capture (tests/web/browser_test.py). About 2 minutes once everything is built; the
# first run builds libjpeg-turbo and the game for wasm besides.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
source scripts/xvfb.sh
maze_install_packages "${MAZE_PACKAGES[@]}" "${MAZE_TEST_PACKAGES[@]}" "${MAZE_WEB_PACKAGES[@]}"

# The frames the browser must match come from the native build of the same sources.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target maze maze-capture make-tiles
# The web app's icons are what make-tiles draws today.
for size in 192 512; do
  build/make-tiles --icon "$size" "build/web-icon-$size.png"
  cmp -s "build/web-icon-$size.png" "platform/web/icons/maze-$size.png" ||
    { echo "web: platform/web/icons/maze-$size.png is not make-tiles --icon $size" >&2; exit 1; }
done

# Emscripten links with node and Debian's node modules (see scripts/build-web.sh).
export NODE_PATH=/usr/share/nodejs
scripts/build-web.sh
cmake --build build-web -j"$(nproc)"
(cd build-web && ctest --output-on-failure -j"$(nproc)")

if ! chromium --headless=new --no-sandbox --disable-gpu --dump-dom about:blank >/dev/null 2>&1; then
  echo "web: headless Chromium does not start (chromium --headless=new about:blank failed)" >&2
  exit 1
fi
# The Linux game's start-up line is read from the real game, which needs a display.
maze_start_xvfb
/usr/bin/python3 tests/web/browser_test.py dist/web build assets
