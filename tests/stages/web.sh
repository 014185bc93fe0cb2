#!/usr/bin/env bash
# The browser build: scripts/build-web.sh, the GoogleTest suites that need no display built
# with em++ and run under node through ctest, then headless Chromium and Firefox ESR against
# the Linux maze-capture (tests/web/browser_test.py). About 2 minutes once everything is built; the
# first run builds libjpeg-turbo and the game for wasm besides.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
source scripts/lib/x11.sh
maze_install_stage web

# The frames the browser must match come from the native build of the same sources.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target maze maze-capture make-tiles
# The web app's icons (the page's 48 pixel one, the manifest's 192 and 512) are what make-tiles
# draws today, pixel for pixel: the files are stored recompressed, their RGBA colour type kept
# (optipng -o7 -nc -nb -strip all).
for size in 48 192 512; do
  build/make-tiles --icon "$size" "build/web-icon-$size.png"
  cmp -s <(stream -map rgba -storage-type char "build/web-icon-$size.png" -) \
    <(stream -map rgba -storage-type char "platform/web/icons/maze-$size.png" -) ||
    { echo "web: platform/web/icons/maze-$size.png has not the pixels of make-tiles --icon $size" >&2; exit 1; }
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
command -v firefox-esr >/dev/null || { echo "web: firefox-esr is not installed" >&2; exit 1; }
# puppeteer-core drives Firefox, at the version the lock file pins, with Debian's node and npm.
# Where nodejs is not Debian's own its package may bring npm itself.
[ -x /usr/bin/npm ] || maze_install_packages npm
mkdir -p build-web/npm
cp tests/web/firefox/package.json tests/web/firefox/package-lock.json build-web/npm/
if [ ! -d build-web/npm/node_modules/puppeteer-core ] ||
   ! cmp -s tests/web/firefox/package-lock.json build-web/npm/node_modules/.package-lock.json.pinned; then
  (cd build-web/npm && /usr/bin/npm ci --no-audit --no-fund --loglevel=error) ||
    { echo "web: npm ci of tests/web/firefox/package-lock.json failed" >&2; exit 1; }
  cp tests/web/firefox/package-lock.json build-web/npm/node_modules/.package-lock.json.pinned
fi

# The Linux game's start-up line is read from the real game, which needs a display.
start_xvfb
/usr/bin/python3 tests/web/browser_test.py dist/web build assets build-web/npm/node_modules
