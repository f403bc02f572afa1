#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
# Every include points down the declared order of src/ folders.
python3 "$root/scripts/check-layers.py"
"$root/scripts/build.sh"

# Every fuzz target's corpus runs among the tests. The libFuzzer runs need a
# sanitized clang build of their own (about 1,000 CPU-seconds cold), so they
# run only on request: TALLYO_FUZZ_SMOKE=1 runs each for a few seconds.
fuzz_status=0
if [ "${TALLYO_FUZZ_SMOKE:-0}" = "1" ]; then
  if command -v clang++ >/dev/null; then
    "$root/scripts/fuzz.sh" "${TALLYO_FUZZ_SMOKE_SECONDS:-5}" || fuzz_status=$?
  else
    echo "fuzz targets not run: clang++ not found" >&2
  fi
fi

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "${TALLYO_JOBS:-$(nproc)}" "$@"
exit "$fuzz_status"
