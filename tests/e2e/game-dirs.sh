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

# Pixels differing between two screenshots in the corridor left of the player's start
# (x 164 to 307, y 224 to 247), where the player walks when Left is held. The player's own
# sprite is outside it at the start: it animates even while standing.
strip_difference() {
  compare -metric AE -extract 144x24+164+224 "$1" "$2" null: 2>&1 | cut -d' ' -f1
}
