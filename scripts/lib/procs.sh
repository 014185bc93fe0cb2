# Sourced: the programs a script starts, followed with time limits that fail loudly, and
# stopped on every path out.
[ -n "${MAZE_LIB_PROCS:-}" ] && return 0
MAZE_LIB_PROCS=1
source "$(dirname "${BASH_SOURCE[0]}")/exit.sh"

# True while PID runs (a zombie has ended, though kill -0 still finds it).
is_running() {
  local state
  [ -r "/proc/$1/stat" ] || return 1
  state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
  [ -n "$state" ] && [ "$state" != Z ]
}

# wait_exit PID SECONDS: waits for PID, a child of this shell, to end; sets status to its exit
# status, or to "timeout" (then PID still runs). Not for a subshell's child: only this shell
# can collect the status.
wait_exit() {
  local pid=$1 deadline=$(($(date +%s%N) + $2 * 1000000000))
  while is_running "$pid"; do
    if [ "$(date +%s%N)" -ge "$deadline" ]; then
      status=timeout
      return
    fi
    sleep 0.02
  done
  # Under errexit a failed wait would end the caller: the status is what is asked for.
  wait "$pid" 2>/dev/null && status=0 || status=$?
}

# stop_process PID [SECONDS]: TERM, then KILL after SECONDS (default 2) if it still runs, and
# collects it. Quiet when PID has already ended.
stop_process() {
  local pid=$1 grace=${2:-2} deadline
  [ -n "$pid" ] || return 0
  if is_running "$pid"; then
    kill "$pid" 2>/dev/null
    deadline=$(($(date +%s%N) + grace * 1000000000))
    while is_running "$pid" && [ "$(date +%s%N)" -lt "$deadline" ]; do sleep 0.02; done
    is_running "$pid" && kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null || true
}

# start_game DIR COMMAND [ARGS...]: starts COMMAND in DIR, its output in DIR/out and DIR/err;
# sets game_pid. A game a check leaves running is killed on exit.
start_game() {
  local dir=$1
  shift
  (cd "$dir" && exec "$@") >"$dir/out" 2>"$dir/err" &
  game_pid=$!
  on_exit "kill -KILL $game_pid 2>/dev/null; wait $game_pid 2>/dev/null"
}

# stop_game PID: ends a game a check left running (at once: its exit is not under test), so the
# next check finds only its own window.
stop_game() {
  if is_running "$1"; then kill -KILL "$1" 2>/dev/null; fi
  wait "$1" 2>/dev/null || true
}
