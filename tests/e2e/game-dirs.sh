# Sourced by the end-to-end scripts of every platform: the folders a game runs in and what
# is compared between pictures of it. Needs $repo, $work (a scratch folder) and the checks
# library.

# make_dir [bare]: a fresh copy of the assets in a new folder under $work, or an empty
# folder with "bare"; prints it.
make_dir() {
  local dir
  dir=$(mktemp -d "$work/run.XXXX")
  [ "${1:-}" = bare ] || cp -r "$repo/assets/." "$dir/"
  echo "$dir"
}

# Pixels differing between two pictures of the game: the still scene must agree, the six
# figures (animated, wandering at random) may not: at most 6 x 48 x 48.
scene_matches() {
  local differ
  differ=$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)
  [ "${differ:-999999}" -le 13824 ]
}

# Pixels differing between two screenshots in the corridor left of the player's start
# (x 164 to 307, y 224 to 247), where the player walks when Left is held. The player's own
# sprite is outside it at the start: it animates even while standing.
strip_difference() {
  compare -metric AE -extract 144x24+164+224 "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# check_stands_then_walks_left WINDOW SETTLE: after SETTLE seconds the corridor left of the
# player must keep still without keys, then holding Left (0.6 s) must walk the player into it.
# Needs the checks library and $work.
check_stands_then_walks_left() {
  local wid=$1 still moved
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  sleep "$2"
  import -window "$wid" "$work/still1.png"
  sleep 0.5
  import -window "$wid" "$work/still2.png"
  still=$(strip_difference "$work/still1.png" "$work/still2.png")
  check "without keys the corridor left of the player stays (${still} pixels changed)" [ "${still:-1}" = 0 ]
  xdotool keydown Left
  sleep 0.6
  xdotool keyup Left
  sleep 0.3
  import -window "$wid" "$work/moved.png"
  moved=$(strip_difference "$work/still2.png" "$work/moved.png")
  check "holding Left walks the player into it (${moved} pixels changed)" [ "${moved:-0}" -gt 100 ]
}
