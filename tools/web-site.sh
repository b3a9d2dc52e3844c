# SPDX-License-Identifier: MIT
# Shared by the web scripts (sourced, not run): building the site, serving a
# folder on 127.0.0.1, and finding Chromium.

# Installs what is missing and builds the web preset; the site is then in
# build/web/site.
set_up_web_site() {
  # The web build makes the sample scenes with the native trickleworks-scene,
  # so it needs the native build's packages too.
  bash "$root/tools/install-deps.sh" run
  bash "$root/tools/install-web-deps.sh"
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$(nproc)"
}

# The native trickleworks-replay and trickleworks-scene of a preset, to hold
# the page up against.
build_native_runner() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$(nproc)" --target trickleworks-replay trickleworks-scene
}

# A scratch folder in $work, removed with the site server at exit.
make_scratch_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/trickleworks-$1.XXXXXX")
  site_server_pid=""
  trap stop_and_clean EXIT
}

stop_and_clean() {
  if [ -n "$site_server_pid" ]; then
    kill "$site_server_pid" 2>/dev/null || true
    wait "$site_server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}

# Serves FOLDER on a free port of 127.0.0.1 in the background; sets
# site_url and site_server_pid (stop_and_clean stops it by that PID).
serve_folder() {
  local folder=$1 log=$2
  python3 "$root/tools/serve_site.py" "$folder" >"$log" 2>&1 &
  site_server_pid=$!
  for _ in $(seq 100); do
    site_url=$(head -n 1 "$log" 2>/dev/null || true)
    [[ "$site_url" == http://* ]] && return 0
    kill -0 "$site_server_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the site server did not start:" >&2
  cat "$log" >&2
  return 1
}

# Chromium: TRICKLEWORKS_CHROMIUM if set, else the first on PATH.
find_chromium() {
  if [ -n "${TRICKLEWORKS_CHROMIUM:-}" ]; then
    echo "$TRICKLEWORKS_CHROMIUM"
    return
  fi
  local name
  for name in chromium chromium-browser google-chrome; do
    if command -v "$name" >/dev/null; then
      command -v "$name"
      return
    fi
  done
  echo "no Chromium found: install Debian's chromium or set TRICKLEWORKS_CHROMIUM" >&2
  return 1
}
