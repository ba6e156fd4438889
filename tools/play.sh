#!/usr/bin/env bash
# Starts the desktop host from a build folder: in a window when one can be opened, else headless with screenshots
# (the host says which, and why). Options go to the host; `--help` lists them.
#   tools/play.sh BUILD_DIR [host options...]     e.g. --seconds 5, --frames 300, --screenshot-dir DIR
set -euo pipefail
build_dir=${1:?usage: tools/play.sh BUILD_DIR [host options]}
shift
host="$build_dir/desktop/kri"
if [[ ! -x "$host" ]]; then
  echo "The desktop host is not built yet ($host): tools/dev.sh run builds it." >&2
  exit 1
fi
exec "$host" "$@"
