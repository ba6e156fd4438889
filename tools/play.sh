#!/usr/bin/env bash
# Starts the desktop host from a build folder: in a window when a display is there, else headless with screenshots.
#   tools/play.sh BUILD_DIR [host options...]     e.g. --frames 300, --seconds 5, --screenshot-dir DIR
set -euo pipefail
build_dir=${1:?usage: tools/play.sh BUILD_DIR [host options]}
shift
host="$build_dir/desktop/kri"
if [[ ! -x "$host" ]]; then
  echo "The desktop host is not built yet ($host)." >&2
  exit 1
fi
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$host" "$@"
fi
shots="$(cd "$build_dir" && pwd)/screenshots"
mkdir -p "$shots"
args=("$@")
for arg in "$@"; do
  [[ "$arg" == "--screenshot-dir" ]] && shots=""
done
[[ -n "$shots" ]] && args+=(--screenshot-dir "$shots")
echo "No display: running headless."
"$host" --headless "${args[@]}"
if [[ -n "$shots" ]]; then
  echo "Screenshots are in $shots"
fi
