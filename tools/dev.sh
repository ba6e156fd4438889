#!/usr/bin/env bash
# The project's two entry points on a fresh Debian machine:
#   tools/dev.sh run [host options]   install what is missing, build what the run needs (the program, the Java layer,
#                                     the demo pack) and play (headless screenshots when no window can be opened)
#   tools/dev.sh test                 install what is missing, build everything, and run every test
#   KRI_BUILD_DIR picks the build folder (build/ by default), KRI_JOBS the number of parallel jobs (all cores),
#   KRI_TESTDATA_DIR the tests' reference data (testdata/ of the checkout by default).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${KRI_BUILD_DIR:-$root/build}
jobs=${KRI_JOBS:-$(nproc)}

install_missing() {
  local missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done < "$root/tools/packages.txt"
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# build [target...]: configures, then builds the targets (everything when none is named).
build() {
  local generator=() testdata=() targets=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  # Given on every configure when set, so an existing build folder follows the variable too.
  if [[ -n "${KRI_TESTDATA_DIR:-}" ]]; then
    testdata=("-DKRI_TESTDATA_DIR=$(realpath -m "$KRI_TESTDATA_DIR")")
  fi
  cmake -S "$root" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRI_WERROR=ON \
    "${testdata[@]}" >/dev/null
  if (($#)); then targets=(--target "$@"); fi
  cmake --build "$build_dir" --parallel "$jobs" "${targets[@]}"
}

case "${1:-}" in
  run)
    install_missing
    build kri  # the program; it depends on the Java layer's jar and the demo pack
    shift
    exec "$root/tools/play.sh" "$build_dir" "$@"
    ;;
  test)
    install_missing
    build
    cd "$build_dir"
    exec ctest --output-on-failure --parallel "$jobs" --timeout 300
    ;;
  *)
    echo "usage: tools/dev.sh run|test" >&2
    exit 2
    ;;
esac
