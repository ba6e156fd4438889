#!/usr/bin/env bash
# Starts the desktop host from a build folder: in a window when a display is there, else headless with screenshots.
set -euo pipefail
build_dir=$1
shift
host="$build_dir/desktop/kri"
if [[ ! -x "$host" ]]; then
  echo "The desktop host is not built yet ($host)." >&2
  exit 1
fi
exec "$host" "$@"
