#!/usr/bin/env bash
# The browser build: scripts/build-web.sh, the GoogleTest suites that need no display built
# with em++ and run under node through ctest, then the system checks (tests/system/web/,
# pytest): headless Chromium and Firefox ESR against the Linux maze-capture, the site's zip,
# manifest and icons. About 2 minutes once everything is built; the first run builds
# libjpeg-turbo and the game for wasm besides.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
maze_install_stage web

# The frames the browser must match come from the native build of the same sources, and the
# icons are checked against what make-tiles draws.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target maze maze-capture make-tiles

# Emscripten links with node and Debian's node modules (see scripts/build-web.sh).
export NODE_PATH=/usr/share/nodejs
scripts/build-web.sh
cmake --build build-web -j"$(nproc)"
(cd build-web && ctest --output-on-failure -j"$(nproc)")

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

# Debian's pytest, whatever python3 comes first on PATH; no bytecode written into the tree.
# OPTION=VALUE: before pytest knows its options, a separate value would pass for a test path.
PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/web --web-site=dist/web --build=build \
  --web-assets=assets --web-node-modules=build-web/npm/node_modules --web-zip=dist/maze-web.zip
