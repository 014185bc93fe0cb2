#!/usr/bin/env bash
# The installed game and its Debian package: cmake --install into a scratch prefix, the
# installed game started from another folder under a private Xvfb with a window manager
# (its frame, then F11 and Alt+Enter full screen), the desktop entry and AppStream metainfo
# validated, cpack -G DEB, the package's files and Depends, lintian.
# Builds into build-package/ (no tests, no benchmarks), so it does not disturb build/.
set -uo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
source "$repo/tests/e2e/checks.sh"
source scripts/install-deps.sh
source scripts/xvfb.sh
maze_install_stage package || exit 1
set -e
build="$repo/build-package"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAZE_BUILD_TESTS=OFF -DMAZE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
set +e

work=$(mktemp -d)
game_pid=
wm_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap 'cleanup; kill "$MAZE_XVFB_PID" 2>/dev/null || true' EXIT
passed=0
failed=0
# NAME TOOL: the stage cannot do its work without TOOL, so its absence fails loudly.
need() {
  command -v "$1" >/dev/null || { fail "$1 is installed"; echo "package: $passed passed, $failed failed"; exit 1; }
}
for tool in desktop-file-validate appstreamcli lintian dpkg-deb dpkg-shlibdeps cpack Xvfb evilwm xdotool import compare; do
  need "$tool"
done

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

# Walls, floor and shadows are still; only the six figures (wanderers step at random,
# everyone animates) may differ between two pictures of the game: at most 6 x 48 x 48.
scene_differs_by() {
  compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# --- The installed game, started from another folder as the desktop entry starts it ---
maze_start_xvfb
# Full screen is the window manager's to grant, as on every desktop; Xvfb alone has none.
evilwm -fn fixed >"$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
kill -0 "$wm_pid" 2>/dev/null || { fail "the window manager starts" "$(head -n 3 "$work/wm.log")"; }
elsewhere="$work/home"
mkdir -p "$elsewhere"
(cd "$elsewhere" && exec "$prefix/bin/maze") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
wid=$(find_window "$game_pid" Form1 100 --onlyvisible) || wid=
# The frame to match: the capture tool's first frame with the repository's tile sheet, and
# one without any, which shows how far apart "tiles" and "no tiles" are.
(cd assets && "$build/maze-capture" --ticks 1 --out "$work/capture.png")
(cd "$work" && "$build/maze-capture" --ticks 1 --out "$work/bare.png")
if [ -n "$wid" ]; then
  pass "the installed game's window appears"
  check "with the player's figure as its icon" bash -c "xprop -id '$wid' _NET_WM_ICON | grep -q 'Icon (48 x 48)'"
  sleep 0.5
  import -window "$wid" "$work/installed.png"
  differ=$(scene_differs_by "$work/installed.png" "$work/capture.png")
  bare=$(scene_differs_by "$work/bare.png" "$work/capture.png")
  check "its frame shows the tile sheet: ${differ} pixels differ from the capture (without tiles: ${bare})" \
    bash -c "[ '${differ:-999999}' -le 13824 ] && [ '${bare:-0}' -gt 13824 ]"

  # Full screen on the 1280 x 1024 screen: twice 640 x 480 fits, three times does not, so
  # the frame is 1280 x 960 with 32 black rows above and below.
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  xdotool key F11
  sleep 1
  check "F11 makes the window fill the screen" [ "$(client_size "$wid")" = "1280 1024" ]
  import -window root "$work/full.png"
  check "black above and below the frame" all_black "$work/full.png" 1280x32+0+0 1280x32+0+992
  convert "$work/full.png" -crop 1280x960+0+32 +repage "$work/full-frame.png"
  convert "$work/full-frame.png" -sample 50% "$work/full-half.png"
  convert "$work/full-half.png" -sample 200% "$work/full-again.png"
  check "the frame is scaled by exactly 2: every pixel a 2 x 2 square" \
    [ "$(scene_differs_by "$work/full-frame.png" "$work/full-again.png")" = 0 ]
  differ=$(scene_differs_by "$work/full-half.png" "$work/capture.png")
  check "and shows the scene ($differ pixels differ from the capture at 1:1)" [ "${differ:-999999}" -le 13824 ]
  xdotool key F11
  sleep 1
  check "F11 again restores the 640 x 480 window" [ "$(client_size "$wid")" = "640 480" ]
  xdotool key alt+Return
  sleep 1
  check "Alt+Enter switches to full screen" [ "$(client_size "$wid")" = "1280 1024" ]
  xdotool key alt+Return
  sleep 1
  check "and Alt+Enter again back" [ "$(client_size "$wid")" = "640 480" ]

  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  xdotool key Escape
  for _ in $(seq 1 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$game_pid" 2>/dev/null
  check "and Esc ends it with status 0" [ "$?" = 0 ]
  game_pid=
else
  fail "the installed game's window appears" "$(head -n 3 "$work/game.err")"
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

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
