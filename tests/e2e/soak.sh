#!/usr/bin/env bash
# The real game under the X server named by DISPLAY, steered with random arrow keys for
# SECONDS (default 60): its resident memory after the first second may grow by less than
# 1 MB, since nothing in a running game should allocate for good. Usage: soak.sh BUILD_DIR
# [SECONDS]
set -uo pipefail

build=$(cd "${1:?usage: soak.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/lib/checks.sh"
source "$repo/scripts/lib/procs.sh"
source "$repo/scripts/lib/x11.sh"
scratch_dir work
on_exit 'xdotool keyup Up Down Left Right 2>/dev/null'

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null; }

cp -r "$repo/assets/." "$work/"
start_game "$work" "$build/maze"

wid=$(find_window "$game_pid" Form1 100 --onlyvisible) || wid=
if [ -z "$wid" ]; then
  fail "the game's window appears" "$(head -n 3 "$work/err")"
  checks_summary soak
  exit
fi
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 1
first=$(rss_kb "$game_pid")
peak=$first
keys=(Up Down Left Right)
end=$(($(date +%s) + seconds))
samples=""
next_sample=$(($(date +%s) + 10))
while [ "$(date +%s)" -lt "$end" ] && is_running "$game_pid"; do
  # One or two keys held for 50 to 300 ms, like a person steering.
  held=("${keys[RANDOM % 4]}")
  [ $((RANDOM % 3)) = 0 ] && held+=("${keys[RANDOM % 4]}")
  xdotool keydown "${held[@]}" 2>/dev/null
  sleep "0.$((5 + RANDOM % 25))"
  xdotool keyup "${held[@]}" 2>/dev/null
  now=$(rss_kb "$game_pid")
  [ -n "$now" ] && [ "$now" -gt "$peak" ] && peak=$now
  if [ "$(date +%s)" -ge "$next_sample" ]; then
    samples+=" ${now}"
    next_sample=$((next_sample + 10))
  fi
done
last=$(rss_kb "$game_pid")

if [ -z "$last" ]; then
  fail "the game runs for ${seconds} s" "it ended: $(head -n 3 "$work/err")"
else
  pass "the game runs for ${seconds} s of random arrow keys"
  growth=$((last - first))
  echo "soak: RSS after 1 s ${first} KB, every 10 s:${samples}, at the end ${last} KB, peak ${peak} KB, growth ${growth} KB"
  if [ "$growth" -lt 1024 ]; then
    pass "resident memory grew by less than 1 MB (${growth} KB)"
  else
    fail "resident memory grew by less than 1 MB" "${growth} KB"
  fi
fi
checks_summary soak
