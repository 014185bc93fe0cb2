#!/usr/bin/env bash
# The release, rebuilt by someone else and tested as it ships. scripts/release.sh makes it
# from this tree as it is (--snapshot: uncommitted changes included), with a stale object
# planted in build-package/ that must not reach it; then again out of its own source tarball,
# unpacked under another path, with another time zone, locale, umask and host name: both
# SHA256SUMS must be the same bytes, or diffoscope says what differs. Then the files of the release folder
# itself: what each carries and holds, the package unpacked as dpkg lays it out and its game
# played under a window manager, the zip's maze.exe under Wine, the web zip served to
# Chromium and Firefox; a signature with a throwaway key; the refusals; and the unpacked
# tarball passing ./test.sh native. Works in a git checkout, an unpacked source tarball and
# an unpacked archive of a commit (git archive) alike; dist/release/ is not touched.
set -uo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
source scripts/lib/exit.sh
source scripts/lib/checks.sh
source scripts/lib/procs.sh
source scripts/lib/x11.sh
source scripts/install-deps.sh
maze_install_stage release || exit 1

scratch_dir work
need diffoscope gpg gpgconf unzip lintian dpkg-deb x86_64-w64-mingw32-objdump || { checks_summary release; exit; }
finish() {
  checks_summary release
  exit
}
seconds_since() { echo "$(($(date +%s) - $1))"; }
version=$(scripts/project-version.sh) || finish
kind=$(scripts/source-info.sh kind) || finish
if [ "$kind" = archive ]; then
  echo "release: this tree is an archive of the commit $(scripts/source-info.sh commit) with no .git and no source-files.sha256; it is released as it is (--snapshot), as an edited checkout is"
fi
epoch=$(scripts/source-info.sh epoch) || finish
jobs=${MAZE_JOBS:-$(nproc)}
deb="maze_${version}_amd64.deb"
arm64_deb="maze_${version}_arm64.deb"
windows_zip="maze-${version}-windows-x86_64.zip"
web_zip="maze-${version}-web.zip"
tarball="maze-${version}-src.tar.gz"
release_files=("$deb" "$arm64_deb" "$windows_zip" "$web_zip" "$tarball" SHA256SUMS)

# The frames to compare with come from the native build of the same sources.
start=$(date +%s)
if { [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo; } >"$work/native-build.log" 2>&1 &&
  cmake --build build -j"$jobs" --target maze maze-capture frame-diff make-tiles >>"$work/native-build.log" 2>&1; then
  pass "the native programs the frames are compared with are built ($(seconds_since "$start") s)"
else
  fail "the native programs build" "$(tail -n 5 "$work/native-build.log" | tr '\n' ' ')"
  finish
fi

# --- A stale object in build-package/, the package stage's build folder ---
# One object compiled from another source than the tree's, and newer than its own source, so
# make keeps it: what a toolchain upgraded under an earlier build, or a compile by hand,
# leaves behind. The release must not ship it: its package must equal the clean build's
# below. The object is removed on exit, so that the package stage's next build makes it again.
stale_source=util/UUtils.cpp
stale_symbol=MazeStaleObjectProbe
plant_stale_object() {
  cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAZE_BUILD_TESTS=OFF \
    -DMAZE_BUILD_BENCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON && cmake --build build-package -j"$jobs" --target maze ||
    return
  { cat "$stale_source"; echo "extern \"C\" int $stale_symbol() { return 42; }"; } >"$work/stale.cpp"
  # The object's own compile command, from CMake, with the other source in place of its own.
  stale_object=$(/usr/bin/python3 - "$repo/build-package/compile_commands.json" "$repo/$stale_source" "$work/stale.cpp" <<'EOF'
import json, os, shlex, subprocess, sys
database, source, other = sys.argv[1:]
entry = next(e for e in json.load(open(database)) if os.path.samefile(e["file"], source))
words, rest = [], iter(shlex.split(entry["command"]))
# Without its dependency file: make's record of the object's headers stays the real one's.
for word in rest:
    if word in ("-MT", "-MF"):
        next(rest)
    elif word not in ("-MD", "-MMD"):
        words.append(other if word == entry["file"] else word)
subprocess.run(words, cwd=entry["directory"], check=True)
print(os.path.join(entry["directory"], words[words.index("-o") + 1]))
EOF
  ) || return
  on_exit "rm -f '$stale_object'"
  cmake --build build-package -j"$jobs" --target maze && nm build-package/maze | grep " T $stale_symbol\$" >/dev/null
}
start=$(date +%s)
if plant_stale_object >"$work/stale.log" 2>&1; then
  pass "build-package/maze holds a stale object that make kept (${stale_source}'s, compiled from another source; $(seconds_since "$start") s)"
else
  fail "a stale object planted in build-package/" "$(tail -n 5 "$work/stale.log" | tr '\n' ' ')"
fi

# --- The release of this tree, built in folders of its own ---
start=$(date +%s)
if scripts/release.sh --snapshot --out "$work/one" >"$work/one.log" 2>&1; then
  pass "release of this $kind tree made in $(seconds_since "$start") s: $(head -n 1 "$work/one.log")"
else
  fail "release of this $kind tree" "$(tail -n 5 "$work/one.log" | tr '\n' ' ')"
  finish
fi
one="$work/one/$version"

# --- The same release from scratch: its tarball elsewhere, in another environment ---
# Another depth and a blank in the path; a time zone given as a rule, which needs no tzdata;
# a private host name where unshare can make one (root).
elsewhere="$work/second build/somewhere else"
mkdir -p "$elsewhere"
tar -xzf "$one/$tarball" -C "$elsewhere"
src="$elsewhere/maze-$version"
vary=(env TZ=NPT-5:45 LC_ALL=C.UTF-8 LANG=C.UTF-8)
hostname_note="the same host name (changing it needs root)"
if [ "$(id -u)" = 0 ] && unshare --uts true 2>/dev/null; then
  vary+=(unshare --uts sh -c 'hostname second-build.invalid && exec "$@"' sh)
  hostname_note="host name second-build.invalid"
fi
start=$(date +%s)
if (cd "$src" && umask 077 && "${vary[@]}" scripts/release.sh --out "$work/two") >"$work/two.log" 2>&1; then
  second_seconds=$(seconds_since "$start")
  pass "the same release from its source tarball, from scratch in '$src', TZ=NPT-5:45, LC_ALL=C.UTF-8, umask 077, $hostname_note: ${second_seconds} s"
else
  fail "the release from its source tarball" "$(tail -n 5 "$work/two.log" | tr '\n' ' ')"
  finish
fi
two="$work/two/$version"
echo "  SHA256SUMS of the first build:"; sed 's/^/    /' "$one/SHA256SUMS"
echo "  SHA256SUMS of the second build:"; sed 's/^/    /' "$two/SHA256SUMS"
if cmp -s "$one/SHA256SUMS" "$two/SHA256SUMS"; then
  pass "both builds' SHA256SUMS are the same bytes"
else
  fail "both builds' SHA256SUMS are the same bytes" "diffoscope's summary follows"
  for file in "${release_files[@]}"; do
    if [ "$file" = SHA256SUMS ] || cmp -s "$one/$file" "$two/$file"; then continue; fi
    echo "  diffoscope $file (first 60 lines):"
    timeout 600 diffoscope --no-progress --text - "$one/$file" "$two/$file" 2>&1 | head -n 60 | sed 's/^/    /'
  done
fi
check "the release's amd64 package is the clean build's, though build-package/ holds a stale object" \
  cmp "$one/$deb" "$two/$deb"

# --- What the release folder holds ---
check "the release folder holds its $((${#release_files[@]} - 1)) files and SHA256SUMS, nothing else" \
  [ "$(ls "$one" | sort | tr '\n' ' ')" = "$(printf '%s\n' "${release_files[@]}" | sort | tr '\n' ' ')" ]
check "sha256sum -c passes over SHA256SUMS" bash -c "cd '$one' && sha256sum --quiet -c SHA256SUMS"
# The release builds in folders of its own and is tested below as it ships. Whether the
# windows and web stages tested the same bytes is said, not checked: their folders may hold
# an older tree's build, as they do when this stage runs alone.
same_bytes_note() {
  if cmp -s "$1" "$2"; then
    echo "  note: $2 is the same bytes as the release's: the $3 stage tested what ships"
  else
    echo "  note: $2 is not the release's bytes (an older tree's build, or none): the $3 stage tested another build"
  fi
}
same_bytes_note "$one/$windows_zip" dist/maze-windows-x86_64.zip windows
same_bytes_note "$one/$web_zip" dist/maze-web.zip web

# --- The Debian package ---
root="$work/deb-root"
mkdir -p "$root"
dpkg-deb -x "$one/$deb" "$root"
check "the package's Version is $version" [ "$(dpkg-deb -f "$one/$deb" Version)" = "$version" ]
out=$(env -u DISPLAY "$root/usr/games/maze" --version 2>&1)
check "its maze --version prints 'maze $version' ('$out')" [ "$out" = "maze $version" ]
doc="$root/usr/share/doc/maze"
check "its copyright file is DEP-5, names MIT and the maze authors" bash -c "
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' '$doc/copyright' &&
  grep -qx 'License: MIT' '$doc/copyright' && grep -qx 'Copyright: 2026 the maze authors' '$doc/copyright'"
check "its changelog's heading is version $version" \
  bash -c "zcat '$doc/changelog.gz' | head -n 1 | grep -qxF 'maze ($version) unstable; urgency=medium'"
metainfo="$root/usr/share/metainfo/org.example.maze.metainfo.xml"
check "its metainfo releases $version under MIT, metadata under CC0-1.0" bash -c "
  grep -q '<release version=\"$version\" date=\"[0-9-]*\"/>' '$metainfo' &&
  grep -q '<project_license>MIT</project_license>' '$metainfo' &&
  grep -q '<metadata_license>CC0-1.0</metadata_license>' '$metainfo'"
check "its manual page is that of maze $version" \
  bash -c "zcat '$root/usr/share/man/man6/maze.6.gz' | head -n 1 | grep -qF '\"maze $version\"'"
lintian --tag-display-limit 0 "$one/$deb" >"$work/lintian.log" 2>&1
sed 's/^/  lintian: /' "$work/lintian.log"
check "lintian reports no errors" bash -c "! grep -q '^E:' '$work/lintian.log'"
# apt resolves its Depends here without installing it: the stage leaves the machine as it was.
check "apt-get would install it with its Depends" \
  bash -c "apt-get install --simulate --no-install-recommends '$one/$deb' 2>/dev/null | grep -q '^Inst maze '"

# --- The arm64 package: what the arm64 stage checks, the same version, a program of its own ---
root64="$work/deb-root-arm64"
mkdir -p "$root64"
dpkg-deb -x "$one/$arm64_deb" "$root64"
check "the arm64 package's Version is $version and its Architecture arm64" \
  [ "$(dpkg-deb -f "$one/$arm64_deb" Version Architecture | tr '\n' ' ')" = "Version: $version Architecture: arm64 " ]
# No binfmt_misc is assumed: the emulator runs the arm64 program with the multiarch root.
out=$(env -u DISPLAY qemu-aarch64-static -L / "$root64/usr/games/maze" --version 2>&1)
check "its maze --version under qemu prints 'maze $version' ('$out')" [ "$out" = "maze $version" ]
lintian --tag-display-limit 0 "$one/$arm64_deb" >"$work/lintian-arm64.log" 2>&1
sed 's/^/  lintian: /' "$work/lintian-arm64.log"
check "lintian reports no errors on it" bash -c "! grep -q '^E:' '$work/lintian-arm64.log'"

# --- The Windows zip ---
folder=maze-windows-x86_64
listing=$(unzip -Z1 "$one/$windows_zip" | tr '\n' ' ')
check "the Windows zip holds $folder/ with LICENSE, README.txt, maze.exe, tiles.bmp ($listing)" \
  [ "$listing" = "$folder/LICENSE $folder/README.txt $folder/maze.exe $folder/tiles.bmp " ]
unzip -q "$one/$windows_zip" -d "$work/windows"
exe_dir="$work/windows/$folder"
check "its LICENSE is the repository's" cmp "$exe_dir/LICENSE" LICENSE
check "its tile sheet is the repository's" cmp "$exe_dir/tiles.bmp" assets/tiles.bmp
check "its maze.exe carries no symbols" \
  bash -c "x86_64-w64-mingw32-objdump -p '$exe_dir/maze.exe' | grep -q 'symbols stripped'"

# --- The web zip: the site in maze-web/, with the licence ---
expected=$(printf 'maze-web/%s\n' LICENSE README.txt icons/maze-192.png icons/maze-48.png \
  icons/maze-512.png index.html manifest.webmanifest maze.js maze.wasm sw.js tiles.bmp | tr '\n' ' ')
listing=$(unzip -Z1 "$one/$web_zip" | tr '\n' ' ')
check "the web zip holds the page, its program, tile sheet, manifest, icons, worker, LICENSE and README.txt ($listing)" \
  [ "$listing" = "$expected" ]
site="$work/web/site"
mkdir -p "$work/web/unpacked"
unzip -q "$one/$web_zip" -d "$work/web/unpacked" && mv "$work/web/unpacked/maze-web" "$site"
check "its LICENSE is the repository's" cmp "$site/LICENSE" LICENSE
check "its tile sheet is the repository's" cmp "$site/tiles.bmp" assets/tiles.bmp
check "its page's footer says maze $version" \
  grep -qF "<footer id=\"version\">maze $version</footer>" "$site/index.html"

# --- The source tarball: the tree's files under maze-VERSION/, and their manifest ---
listing=$(tar -tzf "$one/$tarball" | grep -v '/$' | LC_ALL=C sort)
case "$kind" in
  # The snapshot's files: tracked or untracked, but not those deleted from the work tree.
  git) files=$(comm -23 <(git ls-files --cached --others --exclude-standard | sort -u) <(git ls-files --deleted | sort -u)) ;;
  tarball) files=$(sed 's/^[0-9a-f]\{64\}  //' source-files.sha256) ;;
  # Every file but those .gitignore leaves out, as git check-ignore reads it.
  archive)
    git init -q --bare "$work/ignore.git"
    files=$(find . -type f -printf '%P\n' |
      git --git-dir="$work/ignore.git" --work-tree=. -c core.excludesFile=/dev/null check-ignore --stdin -n -v |
      sed -n 's/^::\t//p')
    ;;
esac
check "the source tarball holds exactly this tree's files and source-files.sha256 under maze-$version/" \
  [ "$listing" = "$( (echo "$files"; echo source-files.sha256) | sed "s|^|maze-$version/|" | LC_ALL=C sort)" ]
check "its source-files.sha256 verifies every file of the unpacked tarball" \
  bash -c "cd '$src' && sha256sum --quiet --strict -c source-files.sha256"
check "its packaging/source-info holds a commit and the time $epoch (SOURCE_DATE_EPOCH)" \
  bash -c "cd '$src' && [ \"\$(scripts/source-info.sh kind)\" = tarball ] && [ \"\$(scripts/source-info.sh epoch)\" = '$epoch' ]"

# --- As it ships: the Windows zip's maze.exe under Wine (no window manager, as the windows
# stage runs it), then the package's game under one ---
need wine xdotool import convert || finish
start_xvfb
# LABEL SHOT.png: the screenshot equals the frame of some tick of the Linux game, but for
# shadow-edge ties.
frame_check() {
  convert "$2" -depth 8 "rgb:${2%.png}.rgb"
  if (cd assets && "$repo/build/frame-diff" --find-tick 100000 "$1" "${2%.png}.rgb") >"${2%.png}.diff" 2>&1; then
    pass "$(head -n 1 "${2%.png}.diff")"
  else
    fail "$1: a frame of the Linux game" "$(tr '\n' ' ' <"${2%.png}.diff")"
  fi
}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The windows stage's prefix when it left one, else a private one.
export WINEPREFIX="$repo/build-windows/wineprefix"
[ -f "$WINEPREFIX/system.reg" ] || WINEPREFIX="$work/wineprefix"
on_exit 'wineserver -k 2>/dev/null'
# A new prefix is made with the display it will show windows on.
if [ ! -f "$WINEPREFIX/system.reg" ] && ! wineboot -i >"$work/wineboot.log" 2>&1; then
  fail "Wine makes its prefix" "wineboot -i: $(tail -n 3 "$work/wineboot.log" | tr '\n' ' ')"
fi
# With the display: a Wine session started without one (its desktop process outlives the
# program) would make the game's window fail to open just after.
out=$(cd "$exe_dir" && timeout 300 wine ./maze.exe --version 2>"$work/wine.err" | tr -d '\r')
check "the zip's maze.exe --version under Wine prints 'maze $version' ('$out')" [ "$out" = "maze $version" ]
start_game "$exe_dir" wine ./maze.exe
if wid=$(find_window "$game_pid" Form1 600) && wait_size "$wid" "640 480" 30; then
  pass "the zip's maze.exe shows its 640 x 480 window under Wine"
  sleep 2
  import -window "$wid" "$work/windows.png"
  frame_check "the zip's maze.exe under Wine" "$work/windows.png"
  xdotool keydown --window "$wid" Escape 2>/dev/null
  sleep 0.1
  xdotool keyup --window "$wid" Escape 2>/dev/null
  wait_exit "$game_pid" 20
  check "releasing Esc ends it with status 0 (status $status)" [ "$status" = 0 ]
else
  fail "the zip's maze.exe shows its 640 x 480 window under Wine" "$(head -n 3 "$exe_dir/err" | tr '\n' ' ')"
fi
stop_game "$game_pid"

# The package's game as dpkg lays it out, started as a menu starts it (the package stage's
# checks of an installed game, under a window manager).
start=$(date +%s)
tests/e2e/installed-game.sh "$root/usr/games/maze" build/maze-capture >"$work/installed.log" 2>&1
installed_status=$?
sed 's/^/  /' "$work/installed.log"
check "the package's game plays: window, frame, full screen, Esc ($(seconds_since "$start") s)" \
  [ "$installed_status" = 0 ]

# --- As it ships: the web zip served to Chromium and Firefox (tests/system/web/: its zip
# holds exactly the unpacked site's files) ---
cp "$one/$web_zip" "$work/web/maze-web.zip"
modules="$repo/build-web/npm/node_modules"
if [ ! -d "$modules/puppeteer-core" ] ||
  ! cmp -s tests/web/firefox/package-lock.json "$modules/.package-lock.json.pinned"; then
  # As the web stage installs it: the version the lock file pins, with Debian's npm.
  [ -x /usr/bin/npm ] || maze_install_packages npm
  mkdir -p build-web/npm
  cp tests/web/firefox/package.json tests/web/firefox/package-lock.json build-web/npm/
  (cd build-web/npm && /usr/bin/npm ci --no-audit --no-fund --loglevel=error) >"$work/npm.log" 2>&1 &&
    cp tests/web/firefox/package-lock.json "$modules/.package-lock.json.pinned" ||
    fail "npm ci of tests/web/firefox/package-lock.json" "$(tail -n 3 "$work/npm.log" | tr '\n' ' ')"
fi
start=$(date +%s)
PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/web --web-site="$site" --build=build --web-assets=assets \
  --web-node-modules="$modules" --web-zip="$work/web/maze-web.zip" >"$work/browser.log" 2>&1
browser_status=$?
sed 's/^/  /' "$work/browser.log"
check "the release's web zip plays in Chromium and Firefox as maze-capture draws ($(seconds_since "$start") s)" \
  [ "$browser_status" = 0 ]

# --- Signing, with a throwaway key in a scratch keyring ---
export GNUPGHOME="$work/gnupg"
mkdir -m 700 "$GNUPGHOME"
on_exit 'gpgconf --kill all 2>/dev/null'
gpg --batch --passphrase '' --quick-gen-key 'Maze release test <release-test@example.invalid>' \
  ed25519 sign never >"$work/gpg.log" 2>&1
key=$(gpg --batch --list-secret-keys --with-colons 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
# The second build's folder again, now signed: the same contents are no error, and the
# signature is added. (In the unpacked tarball, which nothing changes meanwhile.)
if [ -n "$key" ] && (cd "$src" && scripts/release.sh --out "$work/two" --sign "$key") >"$work/sign.log" 2>&1; then
  pass "release.sh --sign writes SHA256SUMS.asc beside a release of the same contents: $(grep 'already in' "$work/sign.log")"
else
  fail "release.sh --sign KEY" "key '$key': $(tail -n 3 "$work/sign.log" "$work/gpg.log" | tr '\n' ' ')"
fi
check "SHA256SUMS.asc is an ASCII-armoured signature" grep -qx -- '-----BEGIN PGP SIGNATURE-----' "$two/SHA256SUMS.asc"
check "gpg --verify SHA256SUMS.asc SHA256SUMS accepts it" \
  bash -c "cd '$two' && gpg --batch --verify SHA256SUMS.asc SHA256SUMS 2>&1 | grep -q 'Good signature'"
mkdir -p "$work/tampered"
cp "$two/SHA256SUMS.asc" "$work/tampered/"
awk 'NR == 1 { $0 = (substr($0, 1, 1) == "0" ? "1" : "0") substr($0, 2) } 1' "$one/SHA256SUMS" >"$work/tampered/SHA256SUMS"
check "one changed byte in SHA256SUMS fails gpg --verify" \
  bash -c "cd '$work/tampered' && [ -s SHA256SUMS.asc ] && ! gpg --batch --verify SHA256SUMS.asc SHA256SUMS 2>/dev/null"

# --- Refusals: each is one line and status 1, and writes nothing ---
# NAME WORDS DIR ARGS...: DIR's release.sh with ARGS must refuse so.
refuses() {
  local name=$1 words=$2 dir=$3 status
  shift 3
  rm -rf "$work/refused"
  "$dir/scripts/release.sh" --out "$work/refused" "$@" >"$work/refused.out" 2>"$work/refused.err"
  status=$?
  if [ "$status" = 1 ] && [ "$(wc -l <"$work/refused.err")" = 1 ] &&
    grep -q "$words" "$work/refused.err" && [ ! -e "$work/refused/$version" ]; then
    pass "$name: status 1, '$(cat "$work/refused.err")'"
  else
    fail "$name" "status $status, stderr: $(head -n 3 "$work/refused.err" | tr '\n' ' ')"
  fi
}
refuses "a key that is not in the keyring stops it" "no secret key" "$repo" --sign no-such-key@example.invalid
# A clone of this commit stands for a checkout; the unpacked tarball for itself.
if [ "$kind" = git ]; then
  if git clone -q --no-hardlinks "$repo" "$work/clone" 2>"$work/clone.err" &&
    git -C "$work/clone" checkout -q --detach "$(git rev-parse HEAD)"; then
    echo "changed" >>"$work/clone/README.md"
    refuses "a changed file in a checkout stops it" "not clean" "$work/clone"
    git -C "$work/clone" checkout -q -- README.md
    touch "$work/clone/stray.txt"
    refuses "an untracked file in a checkout stops it" "not clean" "$work/clone"
  else
    fail "a clone of this commit" "$(head -n 3 "$work/clone.err")"
  fi
fi
cp "$src/README.md" "$work/README.md"
echo "changed" >>"$src/README.md"
refuses "a changed file in an unpacked tarball stops it" "not those of the tarball" "$src"
cp "$work/README.md" "$src/README.md"
# A code host's archive of the commit: the unpacked tarball without its list of files.
cp -a "$src" "$work/archive"
rm "$work/archive/source-files.sha256"
refuses "an archive of a commit, with no .git and no source-files.sha256, stops it" "cannot be checked" "$work/archive"
# The same version already released with other contents: run one's folder with one checksum
# changed must stay exactly as it was.
mkdir -p "$work/again"
cp -r "$one" "$work/again/$version"
cp "$work/tampered/SHA256SUMS" "$work/again/$version/SHA256SUMS"
(cd "$src" && scripts/release.sh --out "$work/again") >"$work/again.out" 2>"$work/again.err"
status=$?
if [ "$status" = 1 ] && [ "$(wc -l <"$work/again.err")" = 1 ] &&
  grep -q "already released with different contents" "$work/again.err" &&
  cmp -s "$work/tampered/SHA256SUMS" "$work/again/$version/SHA256SUMS"; then
  pass "a version released with other contents stops it and stays: '$(cat "$work/again.err")'"
else
  fail "a version released with other contents stops it" \
    "status $status: $(head -n 3 "$work/again.err" | tr '\n' ' ')"
fi

# --- The unpacked source tarball passes the native stage on its own ---
start=$(date +%s)
if (cd "$src" && ./test.sh native) >"$work/native.log" 2>&1; then
  pass "the unpacked source tarball passes ./test.sh native ($(seconds_since "$start") s)"
else
  # The failed checks and tests, else the end of the log.
  why=$(grep -E '^FAIL: |\((Failed|Timeout|SEGFAULT)\)' "$work/native.log" | head -n 8)
  fail "the unpacked source tarball passes ./test.sh native" "$(echo "${why:-$(tail -n 5 "$work/native.log")}" | tr '\n' ' ')"
fi
finish
