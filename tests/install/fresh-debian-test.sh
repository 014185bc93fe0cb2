#!/usr/bin/env bash
# scripts/fresh-debian.sh refuses what it cannot do with one line and a non-zero status, and
# leaves nothing behind on any path: stand-ins on PATH play a user who is not root, a machine
# without debootstrap, a mirror that does not answer, apt sources without bookworm, a
# debootstrap that fails half-way and an X server that cannot start.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$repo/scripts/lib/checks.sh"
source "$repo/scripts/lib/exit.sh"
scratch_dir work

mkdir "$work/bin" "$work/bin-no-debootstrap" "$work/fresh" "$work/cache"
printf '#!/bin/sh\n[ "$1" = -u ] && echo "$FAKE_UID"\n' >"$work/bin/id"
# debootstrap --variant=minbase SUITE ROOT MIRROR: as far as FAKE_DEBOOTSTRAP says. "fail"
# writes part of a root and fails, as a broken download does; "ok" writes a tiny root.
cat >"$work/bin/debootstrap" <<'STANDIN'
#!/bin/sh
case "$FAKE_DEBOOTSTRAP" in
  fail) mkdir -p "$3/var/cache/apt" && echo partial >"$3/var/cache/apt/partial.deb"
        echo "E: Couldn't download packages: base-files" >&2; exit 1 ;;
  ok) mkdir -p "$3/etc/apt" "$3/root" "$3/tmp" && exit 0 ;;
  *) echo "debootstrap stand-in must not run" >&2; exit 99 ;;
esac
STANDIN
printf '#!/bin/sh\nexit "${FAKE_WGET_STATUS:-4}"\n' >"$work/bin/wget"
# An X server that cannot start, as on a machine whose display numbers are all taken.
printf '#!/bin/sh\necho "Fatal server error: cannot establish any listening sockets" >&2; exit 1\n' >"$work/bin/Xvfb"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/xdpyinfo"
chmod +x "$work/bin/"*
cp "$work/bin/id" "$work/bin/wget" "$work/bin-no-debootstrap/"
# /usr/sbin, where the real debootstrap lives, is left off PATH; Xvfb's own folder is not.
base_path=/usr/bin:/bin

# This machine's apt sources as the script reads them: one with a bookworm mirror, one without.
mkdir -p "$work/apt/sources.list.d" "$work/apt-no-bookworm/sources.list.d"
echo "deb http://127.0.0.1:9/debian bookworm main" >"$work/apt/sources.list"
echo "deb http://127.0.0.1:9/debian trixie main" >"$work/apt-no-bookworm/sources.list"

# NAME | PATH DIRECTORY | UID | APT FOLDER | WGET STATUS | DEBOOTSTRAP | ARGUMENTS | STATUS |
# a text the one line must hold
cases=(
  "no command|bin|0|apt|0|-||2|usage: scripts/fresh-debian.sh"
  "an unknown option|bin|0|apt|0|-|--bogus true|2|usage: scripts/fresh-debian.sh"
  "not root|bin|1000|apt|0|-|true|1|fresh-debian: must run as root"
  "no debootstrap|bin-no-debootstrap|0|apt|0|-|true|1|fresh-debian: debootstrap is not installed"
  "apt sources without bookworm|bin|0|apt-no-bookworm|0|-|true|1|name no mirror for bookworm"
  "a mirror that does not answer|bin|0|apt|4|-|true|1|cannot be reached"
  "a debootstrap that fails|bin|0|apt|0|fail|true|1|debootstrap failed from http://127.0.0.1:9/debian"
  "an X server that cannot start|bin|0|apt|0|ok|--display true|1|xvfb: no private X server would start"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name dir uid apt wget_status debootstrap args want_status want_text <<<"$row"
  # shellcheck disable=SC2086 # the arguments are words by design
  err=$(PATH="$work/$dir:$base_path" FAKE_UID="$uid" FAKE_WGET_STATUS="$wget_status" \
    FAKE_DEBOOTSTRAP="$debootstrap" MAZE_APT_ETC="$work/$apt" MAZE_FRESH_DIR="$work/fresh" \
    MAZE_FRESH_CACHE="$work/cache/$dir-$debootstrap" \
    "$repo/scripts/fresh-debian.sh" $args 2>&1 >/dev/null)
  status=$?
  check "$name: status $want_status (got $status)" [ "$status" = "$want_status" ]
  check "$name: one line that says '$want_text' (got '$err')" \
    bash -c '[ "$(wc -l <<<"$1")" = 1 ] && grep -qF -- "$2" <<<"$1"' _ "$err" "$want_text"
  check "$name: nothing is left behind (left: $(ls -A "$work/fresh" | tr '\n' ' '))" \
    [ -z "$(ls -A "$work/fresh")" ]
done
# The one complete base system is kept for the next run, and nothing half-written beside it.
check "the cache holds the finished base system only ($(cd "$work/cache" && find . -type f | tr '\n' ' '))" \
  bash -c '[ "$(find "$1" -type f | grep -c "bookworm-minbase-.*\.tar$")" -ge 1 ] &&
           [ -z "$(find "$1" -type f ! -name "*.tar")" ]' _ "$work/cache"

checks_summary fresh-debian
