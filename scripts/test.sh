#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "${TALLYO_JOBS:-$(nproc)}" "$@"
# The fuzz targets need a sanitized clang build of their own, far too long
# for every CI run: a few seconds each, on request.
if [ "${TALLYO_FUZZ_SMOKE:-0}" = "1" ]; then
  if command -v clang++ >/dev/null; then
    "$root/scripts/fuzz.sh" "${TALLYO_FUZZ_SMOKE_SECONDS:-5}"
  else
    echo "TALLYO_FUZZ_SMOKE=1: clang++ not found, fuzz targets not run" >&2
  fi
fi
