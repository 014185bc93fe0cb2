# Sourced: exit handlers that add to each other. A script, and every library it sources, says
# what to undo with `on_exit 'COMMAND'`; the commands run last first when the shell exits,
# whatever the path (success, failure, set -e, Ctrl-C, TERM), and the exit status is kept.
# One trap serves them all, so that no library replaces its caller's clean-up.
[ -n "${MAZE_LIB_EXIT:-}" ] && return 0
MAZE_LIB_EXIT=1
MAZE_EXIT_HANDLERS=()
MAZE_EXIT_OWNER=$BASHPID

maze_run_exit_handlers() {
  local status=$? i
  # Each handler runs whatever the one before it did, and none can end the list early.
  trap - EXIT
  set +e
  for ((i = ${#MAZE_EXIT_HANDLERS[@]} - 1; i >= 0; i--)); do
    eval "${MAZE_EXIT_HANDLERS[i]}"
  done
  MAZE_EXIT_HANDLERS=()
  exit "$status"
}

# on_exit 'COMMAND': runs COMMAND (a shell line, evaluated then) when the shell exits.
on_exit() {
  # A subshell inherits the list but not the trap: it keeps a list of its own, so that its end
  # never undoes its parent's work.
  if [ "$MAZE_EXIT_OWNER" != "$BASHPID" ]; then
    MAZE_EXIT_HANDLERS=()
    MAZE_EXIT_OWNER=$BASHPID
  fi
  MAZE_EXIT_HANDLERS+=("$1")
  trap maze_run_exit_handlers EXIT
  # A signal's default would end the shell without its EXIT trap: turn it into an exit.
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# scratch_dir VAR [PARENT]: a new empty folder (under PARENT, else $TMPDIR or /tmp) into VAR,
# removed with everything in it on exit. Not in $(...): the handler would belong to a subshell.
scratch_dir() {
  local name=$1 dir
  dir=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/maze.XXXXXX") || {
    echo "scratch_dir: cannot make a folder under ${2:-${TMPDIR:-/tmp}}" >&2
    return 1
  }
  printf -v "$name" '%s' "$dir"
  on_exit "rm -rf --one-file-system '$dir'"
}
