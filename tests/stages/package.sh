#!/usr/bin/env bash
# The installed game and its Debian package: cmake --install into a scratch prefix, the
# installed game started from another folder under a private Xvfb with a window manager
# (its frame, then F11 and Alt+Enter full screen), the desktop entry and AppStream metainfo
# validated, cpack -G DEB, the package's files and Depends, lintian.
# Builds into build-package/ (no tests, no benchmarks), so it does not disturb build/.
set -uo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
source scripts/lib/checks.sh
source scripts/lib/exit.sh
source scripts/install-deps.sh
maze_install_stage package || exit 1
set -e
build="$repo/build-package"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAZE_BUILD_TESTS=OFF -DMAZE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
set +e

scratch_dir work
# The stage cannot do its work without these, so their absence fails loudly.
need desktop-file-validate appstreamcli lintian dpkg-deb dpkg-shlibdeps cpack Xvfb evilwm \
  xdotool import compare || { checks_summary package; exit; }

# --- The icons under packaging/ are what make-tiles draws today ---
for size in 48 256; do
  "$build/make-tiles" --icon "$size" "$work/icon-$size.png"
  check "packaging/icons/maze-$size.png is make-tiles' ${size}x${size} icon" \
    cmp -s "$work/icon-$size.png" "packaging/icons/maze-$size.png"
done

# --- Install into a scratch prefix ---
prefix="$work/prefix"
if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  pass "cmake --install into a scratch prefix"
else
  fail "cmake --install" "$(tail -n 3 "$work/install.log")"
fi
expected="bin/maze
share/applications/org.example.maze.desktop
share/doc/maze/changelog.gz
share/doc/maze/copyright
share/icons/hicolor/256x256/apps/maze.png
share/icons/hicolor/48x48/apps/maze.png
share/man/man6/maze.6.gz
share/maze/tiles.bmp
share/metainfo/org.example.maze.metainfo.xml"
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
check "the installed files are exactly the game's" [ "$installed" = "$expected" ]
echo "$installed" | sed 's/^/  /'
check "the icons are 48x48 and 256x256 PNG" [ "$(identify -format '%m %wx%h;' \
  "$prefix/share/icons/hicolor/48x48/apps/maze.png" "$prefix/share/icons/hicolor/256x256/apps/maze.png")" = "PNG 48x48;PNG 256x256;" ]
check "desktop-file-validate accepts the desktop entry" \
  desktop-file-validate "$prefix/share/applications/org.example.maze.desktop"
check "appstreamcli validate accepts the metainfo" \
  appstreamcli validate --no-net "$prefix/share/metainfo/org.example.maze.metainfo.xml"

# --- The installed game, started from another folder as the desktop entry starts it ---
if tests/e2e/installed-game.sh "$prefix/bin/maze" "$build/maze-capture"; then
  pass "the installed game plays: window, frame, full screen, Esc"
else
  fail "the installed game plays: window, frame, full screen, Esc"
fi

# --- The Debian package ---
if (cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1; then
  pass "cpack -G DEB"
else
  fail "cpack -G DEB" "$(tail -n 5 "$work/cpack.log")"
fi
deb=$(ls "$build"/maze_*.deb 2>/dev/null | head -n 1)
if [ -n "$deb" ]; then
  contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
  # Debian's place for a game's program is /usr/games.
  check "the package holds the installed files under /usr, the program in /usr/games" \
    [ "$contents" = "$(echo "$expected" | sed 's|^bin/|games/|' | sort)" ]
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "  Depends: $depends"
  check "its Depends names SDL2" grep -q 'libsdl2' <<<"$depends"
  check "its Depends names libjpeg" grep -q 'libjpeg' <<<"$depends"
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
  sed 's/^/  lintian: /' "$work/lintian.log"
  check "lintian reports no errors" bash -c "! grep -q '^E:' '$work/lintian.log'"
else
  fail "the package file exists"
fi

checks_summary package
