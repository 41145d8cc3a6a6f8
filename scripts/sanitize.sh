#!/usr/bin/env bash
# Builds with sanitizers into ./build-<sanitizers> (or $FOLVEX_BUILD_DIR) and runs the tests there
# headless, with the options that make a finding fail its test and the suppressions in
# tests/sanitizers/ of what Qt's and MuPDF's own, uninstrumented code hides from the tools.
#   bash scripts/sanitize.sh address,undefined|thread [ctest arguments, such as -R name]
# FOLVEX_JOBS caps build jobs and parallel tests (default: all processors).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitizers=${1:?"name sanitizers: address,undefined or thread (address, undefined alone work too)"}
shift
supp=$root/tests/sanitizers
jobs=${FOLVEX_JOBS:-$(nproc)}
IFS=, read -ra names <<<"$sanitizers"
for name in "${names[@]}"; do
  case $name in
    address)
      export ASAN_OPTIONS=${ASAN_OPTIONS:-"abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:fast_unwind_on_malloc=0"}
      export LSAN_OPTIONS=${LSAN_OPTIONS:-"suppressions=$supp/lsan.supp:print_suppressions=0"} ;;
    thread)
      export TSAN_OPTIONS=${TSAN_OPTIONS:-"halt_on_error=1 second_deadlock_stack=1 suppressions=$supp/tsan.supp"} ;;
    undefined)
      export UBSAN_OPTIONS=${UBSAN_OPTIONS:-"halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"} ;;
    *) echo "unknown sanitizer: $name (address, undefined or thread)" >&2; exit 2 ;;
  esac
done
build=${FOLVEX_BUILD_DIR:-$root/build-${sanitizers//,/-}}
FOLVEX_JOBS=$jobs FOLVEX_BUILD_DIR=$build "$root/scripts/build.sh" -DFOLVEX_SANITIZE="$sanitizers" -DFOLVEX_BUILD_BENCH=OFF
export QT_QPA_PLATFORM=offscreen
cd "$build"
# Each test's time limit is longer in a sanitizer build (CMakeLists.txt).
ctest --output-on-failure --parallel "$jobs" "$@"
