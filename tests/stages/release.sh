#!/usr/bin/env bash
# The release, rebuilt by someone else and tested as it ships (tests/system/release/, pytest):
# scripts/release.sh makes it from this tree as it is (--snapshot), with a stale object
# planted in build-package/ that must not reach it, then again out of its own source tarball
# elsewhere in another environment, for the same bytes; what each file carries and holds; the
# zip's maze.exe under Wine; a signature with a throwaway key; the refusals; the unpacked
# tarball passing ./test.sh native. Then the unpacked package's game and the web zip in both
# browsers, by the installed-game and browser checks. dist/release/ is not touched.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source scripts/install-deps.sh
maze_install_stage release || exit 1
jobs=${MAZE_JOBS:-$(nproc)}
status=0
# ran COMMAND...: runs it; its failure fails the stage once every check has run.
ran() { "$@" || status=1; }

# The frames to compare with come from the native build of the same sources.
start=$(date +%s)
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo || exit 1
cmake --build build -j"$jobs" --target maze maze-capture frame-diff make-tiles || exit 1
echo "release: the native programs the frames are compared with are built in $(($(date +%s) - start)) s"

# puppeteer-core drives Firefox, at the version the lock file pins, as the web stage installs it.
modules=build-web/npm/node_modules
if [ ! -d "$modules/puppeteer-core" ] ||
  ! cmp -s tests/web/firefox/package-lock.json "$modules/.package-lock.json.pinned"; then
  [ -x /usr/bin/npm ] || maze_install_packages npm
  mkdir -p build-web/npm
  cp tests/web/firefox/package.json tests/web/firefox/package-lock.json build-web/npm/
  if (cd build-web/npm && /usr/bin/npm ci --no-audit --no-fund --loglevel=error); then
    cp tests/web/firefox/package-lock.json "$modules/.package-lock.json.pinned"
  else
    echo "release: npm ci of tests/web/firefox/package-lock.json failed" >&2
    status=1
  fi
fi

# The releases and their unpacked files, kept when a check failed.
work=$(mktemp -d "${TMPDIR:-/tmp}/maze-release.XXXXXX")
# Debian's pytest, whatever python3 comes first on PATH; no bytecode written into the tree.
# OPTION=VALUE: before pytest knows its options, a separate value would pass for a test path.
ran env PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/release --build=build --release-work="$work"

# The package's game as dpkg lays it out (the package stage's checks of an installed game),
# the web zip served to Chromium and Firefox, and the Windows zip's maze.exe under Wine.
unpacked="$work/unpacked"
version=$(scripts/project-version.sh)
ran env PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/installed \
  --installed-maze="$unpacked/deb/usr/games/maze" --installed-capture=build/maze-capture
ran env PYTHONDONTWRITEBYTECODE=1 NODE_PATH=/usr/share/nodejs pytest-3 tests/system/web \
  --web-site="$unpacked/web/maze-web" --build=build --web-assets=assets --web-node-modules="$modules" \
  --web-zip="$unpacked/web/maze-web.zip"
ran env PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/windows --build=build \
  --windows-zip="$work/one/$version/maze-$version-windows-x86_64.zip"

if [ "$status" = 0 ]; then
  rm -rf "$work"
else
  echo "release: the releases and their unpacked files are kept in $work"
fi
exit "$status"
