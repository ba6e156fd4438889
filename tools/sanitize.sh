#!/usr/bin/env bash
# The sanitizer pass: the whole test suite under AddressSanitizer + UndefinedBehaviorSanitizer (leaks included), and
# the threaded suites under ThreadSanitizer, each built with clang in a folder of its own under the build folder
# (<build>/asan, <build>/tsan). Any sanitizer report fails the test that made it, and so the pass. Only reports
# from code that is not ours are suppressed, each with its reason, in tools/sanitizers/*.supp.
#
#   tools/sanitize.sh            both passes
#   tools/sanitize.sh asan|tsan  one of them
#   KRI_BUILD_DIR, KRI_JOBS and KRI_TESTDATA_DIR as for tools/dev.sh.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=$(realpath -m "${KRI_BUILD_DIR:-$root/build}")
jobs=${KRI_JOBS:-$(nproc)}
supp=$root/tools/sanitizers
# The suites that run threads of their own: HTTP and downloads, the scheduler's hand-over, the engine-thread queue,
# audio, the save store and its register, the web clock's file lock, the Java layer's threads and the services on
# them, the ads loading threads, the battle's collision and capture threads.
threaded=(test_engine_net test_engine_core test_engine_media test_engine_jni test_framework_net
  test_framework_util_queue test_framework_util_webclock test_framework_audio test_framework_save
  test_framework_platform test_framework_ads test_main_battle)

# configure_and_build DIR SANITIZERS [TARGET...]. Warnings are not errors here: the plain build (gcc) holds the code
# to its warnings, and clang's own extra warnings would only stop the pass before it checks anything.
configure_and_build() {
  local dir=$1 sanitizers=$2 generator=() testdata=() targets=()
  shift 2
  command -v ninja >/dev/null && generator=(-G Ninja)
  [[ -n "${KRI_TESTDATA_DIR:-}" ]] && testdata=("-DKRI_TESTDATA_DIR=$(realpath -m "$KRI_TESTDATA_DIR")")
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKRI_WERROR=OFF -DKRI_SANITIZE="$sanitizers" -DKRI_BUILD_BENCHMARKS=OFF "${testdata[@]}" >/dev/null
  if (($#)); then targets=(--target "$@"); fi
  cmake --build "$dir" --parallel "$jobs" "${targets[@]}"
}

# Mesa's EGL driver and software rasteriser, loaded for the whole run: the host's eglTerminate unloads them, and
# what they still held would then show as leaks of an unknown module that no suppression can name.
mesa_preload() {
  local lib libs=()
  for lib in /usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
    [[ -e "$lib" ]] && libs+=("$lib")
  done
  echo "${libs[*]}"
}

# Left out of the ASan + UBSan run: the support library's check that a server which cannot listen fails its test
# takes every file descriptor, so the sanitizer runtime can neither read type information (UBSan's dynamic-type
# check then reports GoogleTest's own message stream) nor start its symbolizer; what it covers runs in the plain suite.
asan_left_out='^LoopbackHttpServerTest\.AServerThatCannotListenFailsTheTest$'

asan() {
  local dir=$build_root/asan
  configure_and_build "$dir" address,undefined
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer: every suite"
  LD_PRELOAD="$(mesa_preload)" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_odr_violation=0:malloc_context_size=64 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp \
    LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0 \
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600 -E "$asan_left_out"
}

tsan() {
  local dir=$build_root/tsan
  configure_and_build "$dir" thread "${threaded[@]}"
  local labels
  labels="^($(IFS='|'; echo "${threaded[*]}"))\$"
  echo "== ThreadSanitizer: ${threaded[*]}"
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp:print_suppressions=0 \
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600 -L "$labels"
}

case "${1:-all}" in
  asan) asan ;;
  tsan) tsan ;;
  all)
    asan
    tsan
    ;;
  *)
    echo "usage: tools/sanitize.sh [asan|tsan]" >&2
    exit 2
    ;;
esac
