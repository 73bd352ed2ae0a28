# Shared by the real-window check scripts (sourced).

# The content files of a folder with their hashes, the program and the per-user stamp and manifest left
# out, so two snapshots are equal exactly when every content file is byte for byte the same.
snapshot() {
  (cd "$1" && find . -type f ! -name wordstudy ! -name .installed-pack ! -name .installed-files -exec sha1sum {} + | sort)
}

# The id of the first visible window whose name matches the pattern, waiting up to 10 s;
# empty when none appears.
wait_window() {
  local win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  echo "$win"
}
