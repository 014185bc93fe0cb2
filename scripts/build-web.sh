#!/usr/bin/env bash
# Builds the game for the browser with Emscripten into dist/web/: index.html (with the
# program's JavaScript, maze.js, inside it), maze.wasm, the tile sheet, the web app manifest
# with its icons and the offline worker sw.js, with README.txt on serving it; and
# dist/maze-web.zip, the same files for static hosts.
# The game reads no JPEG in the browser and links no libjpeg; the GoogleTest suites' JPEG
# fixtures do, so libjpeg comes from Debian's libjpeg-turbo source package, built with
# emcmake (no SIMD). Everything is built under build-web/; a second run reuses it.
# Serve the result with: python3 -m http.server --bind 127.0.0.1 --directory dist/web
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
source scripts/install-deps.sh
source scripts/lib/libjpeg.sh
maze_install_packages "${MAZE_WEB_BUILD_PACKAGES[@]}"

# Emscripten runs node at build time; Debian's node modules (acorn) must be found even when
# another node comes first on PATH.
export NODE_PATH=/usr/share/nodejs
# node 18 and later have a global fetch, which makes Emscripten's node code take the wasm
# path for a URL; the probes and tests run without it.
node_emulator="$(command -v node);--no-experimental-fetch"
jobs=${MAZE_JOBS:-$(nproc)}
build=build-web
jpeg_prefix="$repo/$build/jpeg/prefix"

echo "build-web: libjpeg-turbo for wasm"
# No SIMD: libjpeg-turbo's vector code is x86 and Arm assembly.
maze_build_libjpeg "$repo/$build/jpeg" "$jpeg_prefix" emcmake cmake -- \
  -DWITH_SIMD=0 -DCMAKE_CROSSCOMPILING_EMULATOR="$node_emulator"

echo "build-web: the game"
# -O2: -O3 only made the wasm larger. -msimd128: wasm's 128-bit vectors, which every browser
# the page supports runs; the renderer's vector code and the canvas conversion use them.
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -msimd128 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-O2" \
  -DJPEG_INCLUDE_DIR="$jpeg_prefix/include" -DJPEG_LIBRARY="$jpeg_prefix/lib/libjpeg.a" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$node_emulator" -DMAZE_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target maze -j"$jobs"

# dist/web/ is made afresh, so that it holds this build's files and nothing else.
rm -rf dist/web
mkdir -p dist/web/icons
# The page comes from the build: CMake writes the version into its footer. The program's
# JavaScript goes inside it: its bytes then follow the page's on the connection already open,
# while the browser is still getting ready to ask for the others (about 10 ms in Chromium and
# 30 in Firefox in which the line would stand idle), so the first frame comes sooner.
python3 scripts/inline-script.py "$build/index.html" maze.js "$build/maze.js" dist/web/index.html
cp platform/web/manifest.webmanifest "$build/maze.wasm" assets/tiles.bmp dist/web/
cp platform/web/icons/maze-48.png platform/web/icons/maze-192.png platform/web/icons/maze-512.png \
  dist/web/icons/
# The licence and how to serve the site travel with the game wherever it is copied.
cp LICENSE dist/web/
cp scripts/web-readme.txt dist/web/README.txt
# The offline worker's cache is named after everything it serves: a new build, a new cache.
version=$(cd dist/web && sha256sum index.html manifest.webmanifest maze.wasm tiles.bmp |
  sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" platform/web/sw.js >dist/web/sw.js
# The same files in one zip for static hosts, the zip a release ships: unpacked, the folder
# maze-web/ is the site.
stage=$build/zip/maze-web
rm -rf "$build/zip" && mkdir -p "$build/zip" && cp -r dist/web "$stage"
scripts/reproducible-zip.sh "$build/zip" dist/maze-web.zip
echo "build-web: dist/web/ holds (and dist/maze-web.zip, $(stat -c %s dist/maze-web.zip) bytes):"
(cd dist/web && find . -type f | sort | sed 's|^\./||') | while read -r file; do
  printf '  %-22s %8d bytes, %7d gzipped\n' "$file" "$(stat -c %s "dist/web/$file")" \
    "$(gzip -9 -c "dist/web/$file" | wc -c)"
done
