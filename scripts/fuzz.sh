#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/fuzz_*.cpp) with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer in a folder of their own
# (default build-fuzz, or $TALLYO_FUZZ_BUILD_DIR) and runs each for a given
# time, starting from the seeds in tests/fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
#
# Targets are named without the fuzz_ prefix (update_feed, rosters, ...);
# none named means all. TALLYO_FUZZ_PARALLEL targets run at once (default 1).
# What a run finds (new inputs) stays in <build>/fuzz-corpus/<target>/; a
# crash, hang or leak is written to <build>/fuzz-artifacts/<target>/ and fails
# the script. Replay one with: <build>/fuzz/fuzz_<target> <file>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
parallel="${TALLYO_FUZZ_PARALLEL:-1}"

"$root/scripts/install-deps.sh"
if ! command -v clang++ >/dev/null; then
  echo "scripts/fuzz.sh: clang++ is needed (Debian's clang and libclang-rt-dev)" >&2
  exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/fuzz/fuzz_*.cpp; do
    name="$(basename "$source" .cpp)"
    targets+=("${name#fuzz_}")
  done
fi

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# TALLYO_FUZZ_NO_BUILD=1 runs the targets as last built.
if [ "${TALLYO_FUZZ_NO_BUILD:-0}" != "1" ]; then
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTALLYO_ASAN_UBSAN=ON -DTALLYO_FUZZ=ON -DTALLYO_BUILD_TESTS=OFF -DTALLYO_BUILD_BENCH=OFF
  fi
  cmake --build "$build" -j "${TALLYO_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
fi

# Leaks count as findings; the platform's own libraries are suppressed.
# Qt is built without frame pointers: only the slow unwinder gives a leak
# the whole stack that the suppressions are matched against.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:fast_unwind_on_malloc=0:abort_on_error=0:strict_string_checks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

# Runs one target; prints one summary line and returns its status.
run_one() {
  local target="$1"
  local corpus="$build/fuzz-corpus/$target" artifacts="$build/fuzz-artifacts/$target"
  local log="$build/fuzz-logs/$target.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  local status=0
  # Paths are absolute: each target works inside a temporary folder of its own.
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout="${TALLYO_FUZZ_TIMEOUT:-30}" \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  local last runs
  last="$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)"
  runs="$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?')"
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$target: ok, $runs runs in ${seconds}s, ${last:-no coverage line}"
  else
    echo "fuzz_$target: FAILED (status $status), see $log and $artifacts" >&2
    grep -E 'ERROR:|SUMMARY:|runtime error' "$log" | head -n 5 >&2 || true
  fi
  return "$status"
}

failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
