#!/usr/bin/env bash
# The release: scripts/release.sh twice into scratch folders (the same bytes both times,
# SHA256SUMS verifies), what each file carries (the version, the licence, the right files;
# lintian on the package; maze --version from the package and, under Wine, from the zip),
# the refusals (a work tree that is not clean, a version already released with other
# contents), and the source tarball unpacked and passing ./test.sh native on its own.
# Runs after the other stages and reuses their builds; dist/release/ is not touched.
set -uo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
source "$repo/scripts/lib/checks.sh"
source scripts/install-deps.sh
maze_install_stage release || exit 1

work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
passed=0
failed=0
finish() {
  echo "release: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}
version=$(scripts/project-version.sh)
if [ -n "$(git status --porcelain 2>&1)" ]; then
  fail "the work tree is clean, as a release needs" "$(git status --porcelain 2>&1 | head -n 3 | tr '\n' ' ')"
  finish
fi

# --- Two runs of the same commit ---
for run in one two; do
  start=$(date +%s)
  if scripts/release.sh --out "$work/$run" >"$work/$run.log" 2>&1; then
    pass "release run $run made $work/$run/$version in $(($(date +%s) - start)) s"
  else
    fail "release run $run" "$(tail -n 5 "$work/$run.log" | tr '\n' ' ')"
    finish
  fi
done
one="$work/one/$version"
two="$work/two/$version"
sed 's/^/  /' "$work/one.log" | grep -v '^  release: ' || true
deb="maze_${version}_amd64.deb"
windows_zip="maze-${version}-windows-x86_64.zip"
web_zip="maze-${version}-web.zip"
tarball="maze-${version}-src.tar.gz"
check "the release folder holds the four files and SHA256SUMS, nothing else" \
  [ "$(ls "$one" | sort | tr '\n' ' ')" = "$(printf '%s\n' "$deb" "$windows_zip" "$web_zip" "$tarball" SHA256SUMS | sort | tr '\n' ' ')" ]
check "sha256sum -c passes over SHA256SUMS" bash -c "cd '$one' && sha256sum -c SHA256SUMS"
echo "  SHA256SUMS of run one:"; sed 's/^/    /' "$one/SHA256SUMS"
echo "  SHA256SUMS of run two:"; sed 's/^/    /' "$two/SHA256SUMS"
for file in "$deb" "$windows_zip" "$web_zip" "$tarball" SHA256SUMS; do
  check "$file is byte-identical in both runs" cmp "$one/$file" "$two/$file"
done

# --- The Debian package ---
mkdir -p "$work/deb"
dpkg-deb -x "$one/$deb" "$work/deb"
check "the package's Version is $version" [ "$(dpkg-deb -f "$one/$deb" Version)" = "$version" ]
out=$(env -u DISPLAY "$work/deb/usr/games/maze" --version 2>&1)
check "its maze --version prints 'maze $version' ('$out')" [ "$out" = "maze $version" ]
doc="$work/deb/usr/share/doc/maze"
check "its copyright file is DEP-5, names MIT and the maze authors" bash -c "
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' '$doc/copyright' &&
  grep -qx 'License: MIT' '$doc/copyright' && grep -qx 'Copyright: 2026 the maze authors' '$doc/copyright'"
check "its changelog's heading is version $version" \
  bash -c "zcat '$doc/changelog.gz' | head -n 1 | grep -qxF 'maze ($version) unstable; urgency=medium'"
metainfo="$work/deb/usr/share/metainfo/org.example.maze.metainfo.xml"
check "its metainfo releases $version under MIT, metadata under CC0-1.0" bash -c "
  grep -q '<release version=\"$version\" date=\"[0-9-]*\"/>' '$metainfo' &&
  grep -q '<project_license>MIT</project_license>' '$metainfo' &&
  grep -q '<metadata_license>CC0-1.0</metadata_license>' '$metainfo'"
check "its manual page is that of maze $version" \
  bash -c "zcat '$work/deb/usr/share/man/man6/maze.6.gz' | head -n 1 | grep -qF '\"maze $version\"'"
lintian --tag-display-limit 0 "$one/$deb" >"$work/lintian.log" 2>&1
sed 's/^/  lintian: /' "$work/lintian.log"
check "lintian reports no errors" bash -c "! grep -q '^E:' '$work/lintian.log'"

# --- The Windows zip ---
folder="maze-${version}-windows-x86_64"
listing=$(unzip -Z1 "$one/$windows_zip" | tr '\n' ' ')
check "the Windows zip holds $folder/ with LICENSE, README.txt, maze.exe, tiles.bmp ($listing)" \
  [ "$listing" = "$folder/LICENSE $folder/README.txt $folder/maze.exe $folder/tiles.bmp " ]
unzip -q "$one/$windows_zip" -d "$work/windows"
check "its LICENSE is the repository's" cmp "$work/windows/$folder/LICENSE" LICENSE
check "its tile sheet is the repository's" cmp "$work/windows/$folder/tiles.bmp" assets/tiles.bmp
# The game answers --version before any window exists, so Wine needs no display here. A
# private prefix unless the windows stage left one.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="$repo/build-windows/wineprefix"
[ -f "$WINEPREFIX/system.reg" ] || WINEPREFIX="$work/wineprefix"
out=$(cd "$work/windows/$folder" && env -u DISPLAY timeout 300 wine ./maze.exe --version 2>"$work/wine.err" | tr -d '\r')
check "its maze.exe --version under Wine prints 'maze $version' ('$out')" [ "$out" = "maze $version" ]

# --- The web zip: what dist/web/ serves, and the licence ---
expected=$( (cd dist/web && find . -type f | sed 's|^\./||'; echo LICENSE) | sort | tr '\n' ' ')
listing=$(unzip -Z1 "$one/$web_zip" | tr '\n' ' ')
check "the web zip holds dist/web/'s files and LICENSE, at its root ($listing)" [ "$listing" = "$expected" ]
unzip -q "$one/$web_zip" -d "$work/web"
check "its LICENSE is the repository's" cmp "$work/web/LICENSE" LICENSE
check "its other files are dist/web/'s" diff -r -x LICENSE "$work/web" dist/web
check "its page's footer says maze $version" \
  grep -qF "<footer id=\"version\">maze $version</footer>" "$work/web/index.html"

# --- The source tarball: the commit's files under maze-VERSION/ ---
listing=$(tar -tzf "$one/$tarball" | grep -v '/$' | sort)
check "the source tarball holds exactly the committed files under maze-$version/" \
  [ "$listing" = "$(git ls-files | sed "s|^|maze-$version/|" | sort)" ]
check "its LICENSE is the repository's" \
  bash -c "tar -xzOf '$one/$tarball' 'maze-$version/LICENSE' | cmp - LICENSE"

# --- Refusals: each is one line and status 1 ---
# NAME OUT_DIR SETUP...: release.sh in a clone of this commit after SETUP must refuse with one
# line that contains the words, and write nothing.
git clone -q --no-hardlinks "$repo" "$work/clone" 2>"$work/clone.err" &&
  git -C "$work/clone" checkout -q --detach "$(git rev-parse HEAD)" ||
  fail "a clone of this commit" "$(head -n 3 "$work/clone.err")"
refuses() {
  local name=$1 words=$2 dir=$3 status
  "$dir/scripts/release.sh" --out "$work/refused" >"$work/refused.out" 2>"$work/refused.err"
  status=$?
  if [ "$status" = 1 ] && [ "$(wc -l <"$work/refused.err")" = 1 ] &&
    grep -q "$words" "$work/refused.err" && [ ! -e "$work/refused/$version" ]; then
    pass "$name: status 1, '$(cat "$work/refused.err")'"
  else
    fail "$name" "status $status, stderr: $(head -n 3 "$work/refused.err" | tr '\n' ' ')"
  fi
}
echo "changed" >>"$work/clone/README.md"
refuses "a changed file stops the release" "not clean" "$work/clone"
git -C "$work/clone" checkout -q -- README.md
touch "$work/clone/stray.txt"
refuses "an untracked file stops the release" "not clean" "$work/clone"
rm -f "$work/clone/stray.txt"

# The same version already released with other contents: run one's folder with one checksum
# changed must stay exactly as it was.
mkdir -p "$work/refused"
cp -r "$one" "$work/refused/$version"
awk 'NR == 1 { $0 = (substr($0, 1, 1) == "0" ? "1" : "0") substr($0, 2) } 1' \
  "$one/SHA256SUMS" >"$work/refused/$version/SHA256SUMS"
cp "$work/refused/$version/SHA256SUMS" "$work/old-sums"
scripts/release.sh --out "$work/refused" >"$work/again.out" 2>"$work/again.err"
status=$?
if [ "$status" = 1 ] && [ "$(wc -l <"$work/again.err")" = 1 ] &&
  grep -q "already released with different contents" "$work/again.err" &&
  cmp -s "$work/old-sums" "$work/refused/$version/SHA256SUMS"; then
  pass "a version released with other contents stops it and stays: '$(cat "$work/again.err")'"
else
  fail "a version released with other contents stops it" \
    "status $status: $(head -n 3 "$work/again.err" | tr '\n' ' ')"
fi
# The same contents again is no error: the release is simply already there.
check "a third run into run one's folder finds the same contents and succeeds" \
  bash -c "scripts/release.sh --out '$work/one' 2>&1 | grep -q 'already in .* with the same contents'"

# --- The source tarball builds and passes the native stage on its own ---
mkdir -p "$work/src"
tar -xzf "$one/$tarball" -C "$work/src"
start=$(date +%s)
if (cd "$work/src/maze-$version" && ./test.sh native) >"$work/native.log" 2>&1; then
  pass "the unpacked source tarball passes ./test.sh native ($(($(date +%s) - start)) s)"
else
  fail "the unpacked source tarball passes ./test.sh native" "$(tail -n 15 "$work/native.log" | tr '\n' ' ')"
fi
finish
