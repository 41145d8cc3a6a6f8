#!/usr/bin/env bash
# Builds with a sanitizer into ./build-<sanitizer> (or $FOLVEX_BUILD_DIR) and runs the tests there
# headless, with the options that make a finding fail its test and, for ThreadSanitizer, the
# suppressions of what Qt's own, uninstrumented code hides from it.
#   bash scripts/sanitize.sh address|thread|undefined [ctest arguments, such as -R name]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitizer=${1:?"name a sanitizer: address, thread or undefined"}
shift
case $sanitizer in
  address) export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1} ;;
  thread)
    export TSAN_OPTIONS=${TSAN_OPTIONS:-"halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/application/model/qt-handoff.tsan.supp"} ;;
  undefined) export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1} ;;
  *) echo "unknown sanitizer: $sanitizer (address, thread or undefined)" >&2; exit 2 ;;
esac
build=${FOLVEX_BUILD_DIR:-$root/build-$sanitizer}
FOLVEX_BUILD_DIR=$build "$root/scripts/build.sh" -DFOLVEX_SANITIZE="$sanitizer" -DFOLVEX_BUILD_BENCH=OFF
export QT_QPA_PLATFORM=offscreen
cd "$build"
# Instrumented code runs several times slower: a longer timeout than the plain suite's.
ctest --output-on-failure --parallel "$(nproc)" --timeout 3600 "$@"
