# Sourced: private headless Wayland compositors for the checks and the measuring script, with
# no X server: sway (wlroots; a seat and a keyboard, screenshots by grim, keys by wtype) and
# weston's headless backend. Both are stopped on exit (on_exit).
[ -n "${MAZE_LIB_WAYLAND:-}" ] && return 0
MAZE_LIB_WAYLAND=1
source "$(dirname "${BASH_SOURCE[0]}")/procs.sh"

# maze_wayland_runtime VAR: a fresh runtime folder (0700) into VAR, removed on exit, owned by
# the user the compositor runs as (nobody when we are root: sway refuses to run as root).
maze_wayland_runtime() {
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/maze-wayland.XXXXXX") || return 1
  chmod 700 "$dir"
  on_exit "rm -rf --one-file-system '$dir'"
  [ "$(id -u)" = 0 ] && chown nobody:nogroup "$dir"
  printf -v "$1" '%s' "$dir"
}

# maze_wait_socket DIR PID: until a Wayland socket appears in DIR while PID runs (10 s); prints
# its name.
maze_wait_socket() {
  local socket
  for _ in $(seq 1 200); do
    for socket in "$1"/wayland-*; do
      [ -S "$socket" ] && { basename "$socket"; return 0; }
    done
    is_running "$2" || return 1
    sleep 0.05
  done
  return 1
}

# start_sway WIDTHxHEIGHT: sway on one headless output of that size, in a runtime folder of its
# own; exports XDG_RUNTIME_DIR, WAYLAND_DISPLAY and SWAYSOCK and sets MAZE_SWAY_PID. The game's
# window floats (keeping its size) and has no border, so its client area is its rectangle in
# the tree. A virtual keyboard is held for the whole run: a seat with no keyboard gives none
# to its windows, and wtype's own keyboard lives only while it types. One line and status 1
# when it does not come up.
start_sway() {
  local runtime log name
  command -v sway >/dev/null && command -v wtype >/dev/null || {
    echo "wayland: sway and wtype are not installed (apt-get install sway wtype)" >&2
    return 1
  }
  maze_wayland_runtime runtime || return 1
  log="$runtime/sway.log"
  cat >"$runtime/sway.conf" <<CONF
output HEADLESS-1 resolution $1
xwayland disable
default_border none
default_floating_border none
for_window [app_id="maze"] floating enable
CONF
  # As nobody when root: root's clients still reach its socket.
  local as_user=()
  [ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  (cd "$runtime" && exec env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=1 WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_user[@]}" sway -c sway.conf) >"$log" 2>&1 &
  MAZE_SWAY_PID=$!
  on_exit "stop_process $MAZE_SWAY_PID"
  if ! name=$(maze_wait_socket "$runtime" "$MAZE_SWAY_PID"); then
    echo "wayland: sway would not start (last: $(tail -n 1 "$log"))" >&2
    return 1
  fi
  export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$name
  for _ in $(seq 1 100); do
    SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n 1)
    [ -n "$SWAYSOCK" ] && swaymsg -t get_version >/dev/null 2>&1 && break
    sleep 0.05
  done
  export SWAYSOCK
  sway_fresh_keyboard
}

# sway_fresh_keyboard: a new held virtual keyboard, the seat's active one, for the next client.
# Each wtype that types leaves the seat with no active keyboard when it ends, and SDL 2.26
# crashes on the keymap-less keyboard a client is then given: start games after this.
sway_fresh_keyboard() {
  [ -n "${MAZE_WTYPE_PID:-}" ] && stop_process "$MAZE_WTYPE_PID"
  wtype -s 86400000 &
  MAZE_WTYPE_PID=$!
  on_exit "stop_process $MAZE_WTYPE_PID"
  # The keyboard is the seat's once sway lists it.
  for _ in $(seq 1 100); do
    swaymsg -t get_seats 2>/dev/null | grep -q '"type": "keyboard"' && return 0
    sleep 0.05
  done
  echo "wayland: sway's seat has no keyboard after wtype started" >&2
  return 1
}

# start_weston WIDTHxHEIGHT: weston's headless backend (pixman), which offers no seat; exports
# XDG_RUNTIME_DIR and WAYLAND_DISPLAY and sets MAZE_WESTON_PID.
start_weston() {
  local runtime name
  command -v weston >/dev/null || {
    echo "wayland: weston is not installed (apt-get install weston)" >&2
    return 1
  }
  maze_wayland_runtime runtime || return 1
  [ "$(id -u)" = 0 ] && chown root:root "$runtime"
  (cd "$runtime" && exec env XDG_RUNTIME_DIR="$runtime" weston \
    --backend=headless-backend.so --socket=wayland-maze --width="${1%x*}" --height="${1#*x}" \
    --use-pixman) >"$runtime/weston.log" 2>&1 &
  MAZE_WESTON_PID=$!
  on_exit "stop_process $MAZE_WESTON_PID"
  if ! name=$(maze_wait_socket "$runtime" "$MAZE_WESTON_PID"); then
    echo "wayland: weston would not start (last: $(tail -n 1 "$runtime/weston.log"))" >&2
    return 1
  fi
  export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$name
}

# The game's window in sway's tree as "X,Y WxH" (grim -g's form), or nothing.
sway_window_geometry() {
  swaymsg -t get_tree 2>/dev/null | jq -r \
    '.. | objects | select(.app_id? == "maze") | "\(.rect.x),\(.rect.y) \(.rect.width)x\(.rect.height)"' |
    head -n 1
}

# The game's window's full-screen state in sway's tree (0 or 1), or nothing.
sway_window_fullscreen() {
  swaymsg -t get_tree 2>/dev/null | jq -r '.. | objects | select(.app_id? == "maze") | .fullscreen_mode' |
    head -n 1
}

# wait_sway_size PID WxH SECONDS: until the game's window is W x H, while PID runs.
wait_sway_size() {
  local deadline=$(($(date +%s%N) + $3 * 1000000000)) geometry
  while is_running "$1"; do
    geometry=$(sway_window_geometry)
    [ "${geometry#* }" = "$2" ] && return 0
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
  return 1
}
