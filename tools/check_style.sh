#!/usr/bin/env bash
# Checks the C++ files against .clang-format and .clang-tidy; fails on any difference or finding.
#   tools/check_style.sh                 both checks
#   tools/check_style.sh format          clang-format only (every tracked .h and .cpp)
#   tools/check_style.sh tidy            clang-tidy only (the .cpp files of engine, Classes, desktop and tools)
#   tools/check_style.sh --skip-missing  as the first argument: skip, with a note, when a tool is not installed (CI)
# clang-tidy reads the build's compile_commands.json: build first (tools/dev.sh test), in KRI_BUILD_DIR when set.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
# Resolved before the cd below, so a relative KRI_BUILD_DIR names the folder it names for tools/dev.sh.
build_dir=$(realpath -m "${KRI_BUILD_DIR:-$root/build}")
jobs=$(nproc)

skip_missing=0
if [[ "${1:-}" == --skip-missing ]]; then
  skip_missing=1
  shift
fi
what=${1:-all}
case "$what" in
  all | format | tidy) ;;
  *)
    echo "usage: tools/check_style.sh [--skip-missing] [all|format|tidy]" >&2
    exit 2
    ;;
esac

needed=()
[[ "$what" == tidy ]] || needed+=(clang-format)
[[ "$what" == format ]] || needed+=(clang-tidy)
for tool in "${needed[@]}"; do
  command -v "$tool" >/dev/null && continue
  if ((skip_missing)); then
    echo "Style check skipped: $tool is not installed (Debian packages clang-format and clang-tidy)."
    exit 0
  fi
  echo "$tool is not installed: apt-get install clang-format clang-tidy" >&2
  exit 1
done

cd "$root"
failed=0

check_format() {
  echo "clang-format: checking $(git ls-files '*.h' '*.cpp' | wc -l) files"
  if ! git ls-files -z '*.h' '*.cpp' | xargs -0 -n 16 -P "$jobs" clang-format --dry-run -Werror; then
    echo "clang-format: the files above are not formatted. To format them all:"
    echo "  git ls-files '*.h' '*.cpp' | xargs clang-format -i"
    failed=1
  fi
}

# The .cpp files under engine, Classes, desktop and tools that the build compiles. Tests and benchmarks are left out.
tidy_sources() {
  grep -o '"file": *"[^"]*"' "$build_dir/compile_commands.json" | sed 's/.*"\([^"]*\)"$/\1/' | sort -u >"$1.compiled"
  git ls-files 'engine/*.cpp' 'Classes/*.cpp' 'desktop/*.cpp' 'tools/*.cpp' | sed "s|^|$root/|" |
    grep -xFf "$1.compiled" || true
  rm -f "$1.compiled"
}

check_tidy() {
  if [[ ! -f "$build_dir/compile_commands.json" ]]; then
    echo "clang-tidy: no $build_dir/compile_commands.json; build first (bash tools/dev.sh test)" >&2
    failed=1
    return
  fi
  local log sources tidy_failed=0
  log=$(mktemp)
  mapfile -t sources < <(tidy_sources "$log")
  if ((${#sources[@]} == 0)); then
    echo "clang-tidy: $build_dir/compile_commands.json lists none of the project's .cpp files" >&2
    rm -f "$log"
    failed=1
    return
  fi
  echo "clang-tidy: checking ${#sources[@]} files on $jobs cores"
  # -Wno-error: the build's -Werror is for the compiler the build uses; clang's own extra warnings are not findings.
  printf '%s\n' "${sources[@]}" |
    xargs -n 1 -P "$jobs" clang-tidy -p "$build_dir" --quiet --extra-arg=-Wno-error >"$log" 2>&1 || tidy_failed=1
  grep -v -E '^[0-9]+ (warnings?|errors?|warnings? and [0-9]+ errors?) generated\.$' "$log" || true
  rm -f "$log"
  if ((tidy_failed)); then
    echo "clang-tidy: fix the findings above; clang-tidy makes the fixes it knows itself with:"
    echo "  clang-tidy -p $build_dir --fix FILE.cpp"
    failed=1
  fi
}

[[ "$what" == tidy ]] || check_format
[[ "$what" == format ]] || check_tidy
if ((failed)); then
  echo "Style check failed."
  exit 1
fi
echo "Style check passed."
