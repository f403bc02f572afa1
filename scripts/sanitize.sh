#!/usr/bin/env bash
# Builds Tallyo with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# in a folder of its own (default build-asan, or $TALLYO_ASAN_BUILD_DIR) and
# runs the whole test suite there. Any memory error or undefined behaviour
# fails the test that meets it. Extra arguments go to ctest (e.g. -R station).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_ASAN_BUILD_DIR:-$root/build-asan}"
"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALLYO_ASAN_UBSAN=ON -DTALLYO_BUILD_BENCH=OFF
fi
TALLYO_BUILD_DIR="$build" "$root/scripts/build.sh"
# Leak reports are off: the platform's own libraries (fontconfig, the X and
# GL stacks, QtWebKit) keep memory to the end of the process by design.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest -j"${TALLYO_JOBS:-4}" --output-on-failure "$@"
