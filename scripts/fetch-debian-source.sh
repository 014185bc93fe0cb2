#!/usr/bin/env bash
# Usage: fetch-debian-source.sh PACKAGE WORK_DIR
# Fetches and unpacks Debian's source package PACKAGE under WORK_DIR/source and prints the
# unpacked folder. apt reads a private sources list (the system's deb lines as deb-src) and
# keeps its lists under WORK_DIR, so the system's own apt configuration is left untouched.
set -euo pipefail
package=${1:?usage: fetch-debian-source.sh PACKAGE WORK_DIR}
work=${2:?usage: fetch-debian-source.sh PACKAGE WORK_DIR}
mkdir -p "$work"
work=$(cd "$work" && pwd)

existing=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name "${package}-*" 2>/dev/null | head -n 1 || true)
if [ -n "$existing" ]; then
  echo "$existing"
  exit 0
fi

apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" \
  "$work/source"
: >"$apt_dir/sources.list"
# One-line lists: each deb line again as deb-src.
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$apt_dir/sources.list"
done
# deb822 lists: the same stanzas with deb-src as their type.
for list in /etc/apt/sources.list.d/*.sources; do
  [ -f "$list" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$list" >"$apt_dir/sources.list.d/$(basename "$list")"
done

apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)
if ! apt-get "${apt_options[@]}" update -qq >&2; then
  echo "fetch-debian-source: apt-get update with the private deb-src list failed" >&2
  exit 1
fi
if ! (cd "$work/source" && apt-get "${apt_options[@]}" source -qq "$package" >&2); then
  echo "fetch-debian-source: apt-get source $package failed (is dpkg-dev installed?)" >&2
  exit 1
fi
unpacked=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name "${package}-*" | head -n 1)
if [ -z "$unpacked" ]; then
  echo "fetch-debian-source: no unpacked ${package} source under $work/source" >&2
  exit 1
fi
echo "$unpacked"
