# Sourced: a private X server and window manager for the checks, and looking at windows.
# Both are stopped on exit (on_exit), added to whatever clean-up the caller has.
[ -n "${MAZE_LIB_X11:-}" ] && return 0
MAZE_LIB_X11=1
source "$(dirname "${BASH_SOURCE[0]}")/exit.sh"
source "$(dirname "${BASH_SOURCE[0]}")/procs.sh"

# start_xvfb [XVFB-ARGS...]: a private X server on the first free display number from 90 on,
# 1280 x 1024 (a 640 x 480 window near the middle lies wholly on screen) unless MAZE_XVFB_SCREEN
# names another WxH, exports DISPLAY and sets MAZE_XVFB_PID. Arguments go to Xvfb (such as -extension NAME, to leave one out). A server
# that does not come up is one line and status 1, with nothing left running.
start_xvfb() {
  local display=90 tries log pid
  command -v Xvfb >/dev/null && command -v xdpyinfo >/dev/null || {
    echo "xvfb: Xvfb and xdpyinfo are not installed (apt-get install xvfb x11-utils)" >&2
    return 1
  }
  log=$(mktemp "${TMPDIR:-/tmp}/maze-xvfb.XXXXXX") || return 1
  on_exit "rm -f '$log'"
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    # A number is taken by a lock file, a socket file, or an abstract socket: the last is
    # shared by every root and container on the same network, where the files are not.
    while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ] ||
      grep -q "@/tmp/.X11-unix/X${display}\$" /proc/net/unix 2>/dev/null; do
      display=$((display + 1))
    done
    # -noreset: a server that resets when its last client leaves drops what a test put on the
    # root window, and refuses the next client for the moment the reset takes.
    Xvfb ":${display}" -screen 0 "${MAZE_XVFB_SCREEN:-1280x1024}x24" -nolisten tcp -noreset "$@" \
      >"$log" 2>&1 &
    pid=$!
    on_exit "stop_process $pid"
    for _ in $(seq 1 100); do
      if xdpyinfo -display ":${display}" >/dev/null 2>&1; then
        export DISPLAY=":${display}"
        MAZE_XVFB_PID=$pid
        return 0
      fi
      # Another server took the number between the look and the start: try the next one.
      is_running "$pid" || break
      sleep 0.1
    done
    stop_process "$pid"
    display=$((display + 1))
  done
  echo "xvfb: no private X server would start (last: $(tail -n 1 "$log"))" >&2
  return 1
}

# start_wm: a window manager on DISPLAY (full screen is its to grant, as on every desktop);
# waits until it manages the screen. Sets MAZE_WM_PID.
start_wm() {
  local log
  command -v evilwm >/dev/null || { echo "wm: evilwm is not installed" >&2; return 1; }
  log=$(mktemp "${TMPDIR:-/tmp}/maze-wm.XXXXXX") || return 1
  on_exit "rm -f '$log'"
  evilwm -fn fixed >"$log" 2>&1 &
  MAZE_WM_PID=$!
  on_exit "stop_process $MAZE_WM_PID"
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    is_running "$MAZE_WM_PID" || break
    sleep 0.1
  done
  echo "wm: evilwm did not start: $(head -n 2 "$log" | tr '\n' ' ')" >&2
  return 1
}

# find_window PID TITLE TRIES [XDOTOOL-SEARCH-ARGS...]: polls every 0.1 s, up to TRIES times
# while PID runs, for a window titled exactly TITLE and prints its id.
find_window() {
  local pid=$1 title=$2 tries=$3 id
  shift 3
  for _ in $(seq 1 "$tries"); do
    id=$(xdotool search "$@" --name "^${title}\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    is_running "$pid" || return 1
    sleep 0.1
  done
  return 1
}

# wait_window_gone TITLE SECONDS: until no window titled TITLE is left on the display (a killed
# client's window goes when the server notices), so the next check finds only its own.
wait_window_gone() {
  local deadline=$(($(date +%s%N) + $2 * 1000000000))
  while [ -n "$(xdotool search --name "^$1\$" 2>/dev/null)" ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# The client area size of window ID as "W H".
client_size() {
  xwininfo -id "$1" 2>/dev/null | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w, h}'
}

# wait_size ID "W H" SECONDS: until window ID's client area is W x H.
wait_size() {
  local deadline=$(($(date +%s%N) + $3 * 1000000000))
  until [ "$(client_size "$1")" = "$2" ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# True when every REGION (WxH+X+Y) of the picture FILE is black.
all_black() {
  local file=$1 region
  shift
  for region in "$@"; do
    [ "$(convert "$file" -crop "$region" +repage -format '%[max]' info: 2>/dev/null)" = 0 ] || return 1
  done
}
