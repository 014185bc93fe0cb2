#!/usr/bin/env bash
# scripts/fresh-debian.sh [--display[=:N]] COMMAND
#
# Runs one shell command line in a new, minimal Debian 12 (debootstrap --variant=minbase
# bookworm), in a clean clone of this repository's HEAD (from an unpacked source tarball: a
# copy of the files it lists), as root, with a clean environment:
# the project's own "new machine", where nothing it needs is installed yet. A green run on a
# machine where everything is already installed proves nothing about a newcomer's.
#
# --display     starts a private Xvfb on this machine and gives it to the root as its display;
# --display=:N  gives the root display :N of this machine instead (a script that watches the
#               window starts the server itself).
#
# The root is made under $MAZE_FRESH_DIR (default /var/tmp) and always removed afterwards. Its
# mounts live in a private mount namespace and its processes in a private PID namespace, so
# that nothing outlives the command and removing the root can never reach the host's /dev.
# The bare debootstrap result (Debian's base system only) is cached as a tarball under
# $MAZE_FRESH_CACHE (default /var/cache/maze-fresh-debian) for a week.
set -euo pipefail
source "$(dirname "$0")/lib/exit.sh"

me=fresh-debian
die() {
  echo "$me: $*" >&2
  exit 1
}
usage() {
  echo "usage: scripts/fresh-debian.sh [--display[=:N]] COMMAND" >&2
  exit 2
}

display_mode=
case "${1:-}" in
  --display) display_mode=private; shift ;;
  --display=:*) display_mode=${1#--display=}; shift ;;
  -*) usage ;;
esac
[ $# -eq 1 ] && [ -n "$1" ] || usage
command_line=$1

[ "$(id -u)" -eq 0 ] || die "must run as root (debootstrap, chroot and mounts need it)"
command -v debootstrap >/dev/null || die "debootstrap is not installed (apt-get install debootstrap)"
command -v unshare >/dev/null || die "unshare is not installed (util-linux)"

# This machine's apt configuration (another folder only for the stand-in tests).
apt_etc=${MAZE_APT_ETC:-/etc/apt}

# The Debian mirror this machine's apt uses for bookworm, from its sources in either format
# (one-line .list or deb822 .sources), so that no mirror or host is written here.
host_mirror() {
  local file
  for file in "$apt_etc"/sources.list "$apt_etc"/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                       if ($(i + 1) == "bookworm") { print $i; exit } }' "$file"
  done
  for file in "$apt_etc"/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'function flush() { if (uris != "" && (" " suites " ") ~ / bookworm / && types ~ /(^| )deb( |$)/) { split(uris, u, " "); print u[1]; found = 1 } uris = suites = types = "" }
         /^[ \t]*$/ { flush(); if (found) exit; next }
         /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
         /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
         /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
         END { if (!found) flush() }' "$file"
  done
}
mirror=$(host_mirror | head -n 1)
mirror=${mirror%/}
[ -n "$mirror" ] || die "this machine's apt sources name no mirror for bookworm ($apt_etc/sources.list, $apt_etc/sources.list.d/)"
# debootstrap fetches with wget, which it depends on; a dead mirror is told in one line here
# rather than deep in debootstrap's log.
wget -q -T 30 -t 2 -O /dev/null "$mirror/dists/bookworm/Release" ||
  die "the mirror $mirror cannot be reached (from this machine's apt sources)"

# A checkout gives a clean clone of HEAD; an unpacked source tarball (no git) a copy of the
# files its source-files.sha256 lists, as the tarball held them.
repo=$(cd "$(dirname "$0")/.." && pwd)
head=
if [ -f "$repo/source-files.sha256" ] && [ ! -e "$repo/.git" ]; then
  (cd "$repo" && sha256sum --quiet --strict -c source-files.sha256 >/dev/null 2>&1) ||
    die "$repo: its files differ from source-files.sha256 (sha256sum -c source-files.sha256 lists them)"
else
  command -v git >/dev/null || die "git is not installed (apt-get install git)"
  repo=$(git -C "$repo" rev-parse --show-toplevel 2>/dev/null) ||
    die "$repo is neither a git checkout nor an unpacked source tarball"
  head=$(git -C "$repo" rev-parse HEAD)
fi

# Removed on every way out (success, failure, Ctrl-C, TERM). The root's mounts die with its
# namespace, so here it is plain files only.
scratch_dir work "${MAZE_FRESH_DIR:-/var/tmp}"
root="$work/root"
ns_pid=
# unshare ignores INT and TERM while it waits; KILL it, and --kill-child does the rest.
on_exit '[ -n "$ns_pid" ] && { kill -KILL "$ns_pid" 2>/dev/null; wait "$ns_pid" 2>/dev/null; }'

# --- The base system, from the cache when it is recent ---
cache_dir=${MAZE_FRESH_CACHE:-/var/cache/maze-fresh-debian}
cache="$cache_dir/bookworm-minbase-$(dpkg --print-architecture)-$(echo "$mirror" | md5sum | cut -c1-12).tar"
start=$(date +%s)
mkdir -p "$root"
if [ -f "$cache" ] && [ -n "$(find "$cache" -mtime -7)" ]; then
  tar -xpf "$cache" -C "$root"
  echo "$me: base system from the cache $cache"
else
  echo "$me: debootstrap --variant=minbase bookworm from $mirror"
  if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
    die "debootstrap failed from $mirror: $(grep -E '^(E|W):' "$work/debootstrap.log" | tail -n 1)"
  fi
  mkdir -p "$cache_dir"
  # Written under a name of its own and renamed into place, so that two runs at once never
  # read or write each other's half-written cache.
  partial=$(mktemp "$cache.XXXXXX")
  on_exit "rm -f '$partial'"
  tar -cpf "$partial" -C "$root" . && chmod 644 "$partial" && mv "$partial" "$cache"
fi

# --- What a new machine on this network has besides: its apt sources and network settings ---
rm -f "$root"/etc/apt/sources.list "$root"/etc/apt/sources.list.d/*
mkdir -p "$root/etc/apt/sources.list.d" "$root/etc/apt/apt.conf.d"
for file in "$apt_etc"/sources.list "$apt_etc"/sources.list.d/*.list "$apt_etc"/sources.list.d/*.sources; do
  [ -f "$file" ] && cp "$file" "$root/etc/apt/${file#"$apt_etc"/}"
done
# Only the host's fetch settings (a proxy, an archive snapshot's validity), not its habits.
for file in "$apt_etc"/apt.conf.d/*; do
  [ -f "$file" ] && grep -q '^[[:space:]]*Acquire' "$file" && cp "$file" "$root/etc/apt/${file#"$apt_etc"/}"
done
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
cp -L /etc/hosts "$root/etc/hosts"
# The certificate authorities this machine's administrator added (a network that inspects
# TLS needs its own): ca-certificates takes them in when a command installs it.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -rL /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi

# --- A clean clone of HEAD: nothing uncommitted, nothing built ---
if [ -n "$head" ]; then
  git clone -q --no-hardlinks "$repo" "$root/root/maze"
  git -C "$root/root/maze" checkout -q --detach "$head"
  echo "$me: clone of $head ready in $(($(date +%s) - start)) s"
else
  mkdir -p "$root/root/maze"
  (cd "$repo" && { sed 's/^[0-9a-f]\{64\}  //' source-files.sha256; echo source-files.sha256; } |
    tar -cf - --verbatim-files-from -T -) | tar -xf - -C "$root/root/maze"
  echo "$me: copy of the unpacked tarball ready in $(($(date +%s) - start)) s"
fi

# --- The display ---
display=
if [ "$display_mode" = private ]; then
  source "$repo/scripts/lib/x11.sh"
  start_xvfb || exit 1
  display=$DISPLAY
  echo "$me: the root's display is $display on this machine"
elif [ -n "$display_mode" ]; then
  [ -S "/tmp/.X11-unix/X${display_mode#:}" ] || die "no X server on display $display_mode"
  display=$display_mode
fi

# --- Inside: private mounts, then the command ---
inside() {
  local root=$1 display=$2 command_line=$3
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --bind /dev "$root/dev"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
  mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
  if [ -n "$display" ]; then
    mkdir -p "$root/tmp/.X11-unix"
    touch "$root/tmp/.X11-unix/X${display#:}"
    mount --bind "/tmp/.X11-unix/X${display#:}" "$root/tmp/.X11-unix/X${display#:}"
  fi
  local env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    LANG=C.UTF-8)
  [ -n "${CI:-}" ] && env+=("CI=$CI")
  [ -n "$display" ] && env+=("DISPLAY=$display")
  # No exec: this shell is the namespace's first process, and its end ends every process
  # the command left behind.
  # A command started in the background of a script has SIGINT ignored, and a shell cannot
  # undo that; the command gets the default back, as a new machine's shell would have it.
  chroot "$root" /usr/bin/env -i --default-signal=INT,QUIT "${env[@]}" \
    /bin/bash -c "cd /root/maze && $command_line"
}
echo "$me: running in the root: $command_line"
# In the background, so that a signal to this script is acted on at once: the cleanup then
# kills unshare, whose --kill-child kills the namespace's first process and so all the others.
unshare --mount --pid --fork --kill-child --propagation private \
  bash -c "set -euo pipefail; $(declare -f inside); inside \"\$@\"" inside "$root" "$display" "$command_line" <&0 &
ns_pid=$!
status=0
wait "$ns_pid" || status=$?
ns_pid=
echo "$me: the command ended with status $status"
exit "$status"
