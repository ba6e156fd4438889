#!/usr/bin/env bash
# Builds every libFuzzer harness of fuzz/ (clang, ASan + UBSan, in <build>/fuzz) and runs each one over its seed
# corpus fuzz/corpus/<name>/ for a fixed time. Inputs found new go to <build>/fuzz/runs/corpus/<name>/, never into
# the checkout; a crash, leak or sanitizer report stops that harness, leaves its input in <build>/fuzz/runs/
# artifacts/, and fails the run.
#
#   tools/fuzz.sh                 the short run CI makes: 4 seconds per harness (KRI_FUZZ_SECONDS sets another)
#   tools/fuzz.sh --long [S]      a long run: S seconds per harness (600 unless given), the corpus found so far kept
#   tools/fuzz.sh ... NAME...     only the named harnesses (e.g. "plist image")
#   KRI_BUILD_DIR and KRI_JOBS as for tools/dev.sh; the harnesses run KRI_JOBS at a time.
# Prints one line per harness: its executions, the inputs it added, and its result.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=$(realpath -m "${KRI_BUILD_DIR:-$root/build}")
build_dir=$build_root/fuzz
runs=$build_dir/runs
jobs=${KRI_JOBS:-$(nproc)}
seconds=${KRI_FUZZ_SECONDS:-4}
long=0

if [[ "${1:-}" == "--long" ]]; then
  long=1
  shift
  seconds=600
  if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
  fi
fi
only=("$@")

# Warnings are not errors here: the plain build (gcc) holds the code to its warnings.
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKRI_WERROR=OFF -DKRI_FUZZ=ON -DKRI_SANITIZE=address,undefined -DKRI_BUILD_TESTS=OFF \
  -DKRI_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" --parallel "$jobs" --target kri_fuzzers

supp=$root/tools/sanitizers
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_odr_violation=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$supp/lsan.supp}

names=()
for harness in "$build_dir"/fuzzers/*_fuzz; do
  name=$(basename "$harness" _fuzz)
  if ((${#only[@]})) && [[ ! " ${only[*]} " == *" $name "* ]]; then continue; fi
  names+=("$name")
done
if ((${#names[@]} == 0)); then
  echo "fuzz: no harness to run" >&2
  exit 1
fi

((long)) || rm -rf "$runs/corpus"
mkdir -p "$runs/logs" "$runs/artifacts"

# run_one NAME: one harness over its seeds; its log in runs/logs/NAME.log, its result in runs/logs/NAME.rc.
run_one() {
  local name=$1 seeds=$root/fuzz/corpus/$1
  mkdir -p "$runs/corpus/$name"
  [[ -d "$seeds" ]] || seeds=
  local status=0
  "$build_dir/fuzzers/${name}_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$runs/artifacts/$name-" "$runs/corpus/$name" ${seeds:+"$seeds"} \
    >"$runs/logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$runs/logs/$name.rc"
}

running=0
for name in "${names[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=()
printf '%-26s %12s %8s  %s\n' harness execs added result
for name in "${names[@]}"; do
  log=$runs/logs/$name.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  added=$(find "$runs/corpus/$name" -type f | wc -l)
  rc=$(cat "$runs/logs/$name.rc")
  result=ok
  if [[ "$rc" != 0 ]]; then
    result="FAILED (exit $rc, log $log)"
    failed+=("$name")
  fi
  printf '%-26s %12s %8s  %s\n' "$name" "${execs:-?}" "$added" "$result"
done
for name in "${failed[@]}"; do
  echo "---- $name" >&2
  log=$runs/logs/$name.log
  grep -E -A30 '^==[0-9]+==|runtime error|^SUMMARY' "$log" | head -60 >&2 || tail -30 "$log" >&2
done
((${#failed[@]} == 0))
