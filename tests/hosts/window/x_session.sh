# SPDX-License-Identifier: MIT
# Shared by the window tests that need a real X server (sourced, not run):
# an Xvfb of their own, a scratch folder, and waiting for conditions.
# Needs: program_pid may be set by the caller; scratch is made here.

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
    sleep 0.1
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

# Waits for the program's window and focuses it; sets window.
find_window() {
  wait_for 60 xdo search --name "$1" || fail "no window appeared"
  window=$(xdo search --name "$1" | head -n1)
  xdo windowfocus --sync "$window" || fail "cannot focus the window"
}
