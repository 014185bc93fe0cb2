# Sourced by the end-to-end scripts: counting checks, following the programs they start, and
# looking at windows. The sourcing script sets passed=0 and failed=0 and prints the totals.

pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1${2:+ -- $2}"; failed=$((failed + 1)); }
check() { # NAME COMMAND...: passes when the command succeeds
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

# Polls every 0.1 s, up to TRIES times while PID runs, for a window titled exactly TITLE and
# prints its id; further arguments go to xdotool search (such as --onlyvisible).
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

# True while PID runs (a zombie has ended).
is_running() {
  local state
  [ -r "/proc/$1/stat" ] || return 1
  state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
  [ -n "$state" ] && [ "$state" != Z ]
}

# Waits up to SECONDS for PID, a child of this shell, to end; sets status to its exit
# status, or to "timeout". Not for a subshell: only this shell can collect the status.
wait_exit() {
  local pid=$1 deadline=$(($(date +%s%N) + $2 * 1000000000))
  while is_running "$pid"; do
    if [ "$(date +%s%N)" -ge "$deadline" ]; then
      status=timeout
      return
    fi
    sleep 0.02
  done
  wait "$pid" 2>/dev/null
  status=$?
}

# The client area size of window ID as "W H".
client_size() {
  xwininfo -id "$1" 2>/dev/null | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w, h}'
}

# True when every REGION (WxH+X+Y) of the picture FILE is black.
all_black() {
  local file=$1 region
  shift
  for region in "$@"; do
    [ "$(convert "$file" -crop "$region" +repage -format '%[max]' info: 2>/dev/null)" = 0 ] || return 1
  done
}
