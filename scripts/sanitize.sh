#!/usr/bin/env bash
# Builds Tallyo with clang under a sanitizer in a folder of its own and runs
# tests there; any report fails the test that meets it.
#
#   scripts/sanitize.sh [ctest arguments]           AddressSanitizer and
#       UndefinedBehaviorSanitizer, whole suite (build-asan, or
#       $TALLYO_ASAN_BUILD_DIR)
#   scripts/sanitize.sh --thread [ctest arguments]  ThreadSanitizer on the
#       threaded suites: station, webvoting, cloud, e2e (build-tsan, or
#       $TALLYO_TSAN_BUILD_DIR)
#
# Extra arguments go to ctest (e.g. -R station). TALLYO_JOBS sets the build
# and ctest parallelism.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode=address
if [ "${1:-}" = "--thread" ]; then
  mode=thread
  shift
fi
"$root/scripts/install-deps.sh"

if [ "$mode" = thread ]; then
  build="${TALLYO_TSAN_BUILD_DIR:-$root/build-tsan}"
  options=(-DTALLYO_TSAN=ON)
  suites=(station webvoting cloud e2e)
else
  build="${TALLYO_ASAN_BUILD_DIR:-$root/build-asan}"
  options=(-DTALLYO_ASAN_UBSAN=ON)
  suites=()
fi
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALLYO_TEST_TIMEOUT=3000 \
    "${options[@]}" -DTALLYO_BUILD_BENCH=OFF
elif [ "$(sed -n 's/^TALLYO_TEST_TIMEOUT:STRING=//p' "$build/CMakeCache.txt")" -lt 3000 ] 2>/dev/null; then
  # A folder configured by other means keeps the normal build's time limit,
  # which the slower sanitized suites (leak checks unwind every allocation)
  # overrun.
  cmake "$build" -DTALLYO_TEST_TIMEOUT=3000 >/dev/null
fi
if [ ${#suites[@]} -gt 0 ]; then
  # Only the suites that run: the rest of the tests are not built. The e2e
  # tests install the application's own binary, so it is built too.
  TALLYO_BUILD_DIR="$build" TALLYO_TARGETS="${suites[*]/#/test_} tallyo" "$root/scripts/build.sh"
else
  TALLYO_BUILD_DIR="$build" "$root/scripts/build.sh"
fi

# A leak fails the test that meets it. What Qt and the platform's own
# libraries keep to the end of the process by design is suppressed by name
# (fuzz/lsan.supp, shared with scripts/fuzz.sh). Qt is built without frame
# pointers: only the slow unwinder gives a leak the whole stack that the
# suppressions are matched against.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=30:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Qt is not built for ThreadSanitizer: the tests' main tells the sanitizer
# of the orderings Qt makes inside itself (tests/support/qtsyncannotations),
# and the suppressions ignore only what Qt's own code does, never our code.
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$root/tests/support/tsan.supp:halt_on_error=1:second_deadlock_stack=1}"
cd "$build"
filter=()
if [ ${#suites[@]} -gt 0 ]; then
  filter=(-R "^($(IFS='|'; echo "${suites[*]}"))\$")
fi
QT_QPA_PLATFORM=offscreen ctest -j"${TALLYO_JOBS:-4}" --output-on-failure "${filter[@]}" "$@"
