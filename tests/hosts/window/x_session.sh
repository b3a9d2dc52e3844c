# SPDX-License-Identifier: MIT
# Shared by the window tests that need a real X server (sourced, not run):
# an Xvfb of their own, a scratch folder, and waiting for conditions (a
# window, a title, input the run took), never for a fixed time.
# Sets: scratch, DISPLAY; the caller sets program_pid while its program runs
# (the cleanup ends it) and window once it has one (find_window sets it).

for tool in Xvfb xdotool timeout; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# Under the sanitizers: the desktop libraries SDL loads keep allocations to
# the end of the process, which the leak checker would count.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

scratch=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  # TRICKLEWORKS_E2E_KEEP=DIR keeps the pictures and scripts a test made.
  if [ -n "${TRICKLEWORKS_E2E_KEEP:-}" ]; then
    mkdir -p "$TRICKLEWORKS_E2E_KEEP" &&
      cp "$scratch"/*.png "$scratch"/*.txt "$scratch"/*.gif "$TRICKLEWORKS_E2E_KEEP" 2>/dev/null
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for f in out err; do [ -s "$scratch/$f" ] && { echo "--- program std$f:"; cat "$scratch/$f"; }; done >&2
  exit 1
}
# Polls a command until it succeeds, for at most $1 seconds.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}
xdo() { timeout 60 xdotool "$@"; }

# An X server on a free display number it picks itself.
# -noreset: the server stays up between one window and the next (it would
# otherwise start over as the last one closes, and refuse the next meanwhile).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
wait_for 20 test -s "$scratch/display" || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
export DISPLAY=":$(head -n1 "$scratch/display")"
unset WAYLAND_DISPLAY

# Waits for the program's window (a title pattern) and focuses it; sets window.
find_window() {  # PATTERN [WHAT FAILED]
  wait_for 60 xdo search --name "$1" || fail "${2:-no window appeared}"
  window=$(xdo search --name "$1" | head -n1)
  xdo windowfocus --sync "$window" || fail "cannot focus the window"
}

title_is() { [[ "$(xdo getwindowname "$window")" == $1 ]]; }
# Waits for the title to match a glob pattern; WHAT names the step that failed.
expect_title() {  # PATTERN WHAT
  wait_for 10 title_is "$1" || fail "$2: the title is $(xdo getwindowname "$window")"
}
# Presses a key, then waits for the title to match.
press_for_title() {  # KEY PATTERN WHAT
  xdo key --delay 40 "$1"
  expect_title "$2" "$3"
}

# The window's pixel at the centre of picture pixel (x, y), once X Y WIDTH
# HEIGHT are the window's (eval "$(xdo getwindowgeometry --shell "$window")").
screen_x() { echo $((X + ($1 * 2 + 1) * WIDTH / 640)); }
screen_y() { echo $((Y + ($1 * 2 + 1) * HEIGHT / 400)); }

# The z and x presses a run took so far, read from its recording, which the
# window flushes at every frame boundary.
ignored_keys_taken() {  # RECORDING
  grep -E '^at [0-9]+ key' "$1" | grep -oiE ' (2c|2d)' | wc -l
}
ignored_keys_taken_reach() { [ "$(ignored_keys_taken "$1")" -ge "$2" ]; }
# Lets the run go COUNT frame boundaries further, counted rather than timed:
# COUNT taps of z and x, keys no command uses. The frames take one key press
# a boundary, behind whatever was pressed before, and one pointer change a
# boundary beside them: once the last tap is in the recording the run has
# taken every key before it and a pointer change made just before it, and
# with a COUNT of 2 or more the window has shown the frame that followed.
frames_pass() {  # RECORDING COUNT
  local recording=$1 count=$2 before taps=()
  before=$(ignored_keys_taken "$recording")
  while [ ${#taps[@]} -lt "$count" ]; do taps+=(z x); done
  xdo key --delay 20 "${taps[@]:0:$count}"
  wait_for 30 ignored_keys_taken_reach "$recording" $((before + count)) ||
    fail "the run took $(($(ignored_keys_taken "$recording") - before)) of $count key taps in 30 s"
}
