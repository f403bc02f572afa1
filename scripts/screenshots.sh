#!/usr/bin/env bash
# Builds Tallyo and draws every window built so far, in English (en-*.png)
# and in Portuguese (pt-*.png), on a virtual X display, into the folder given
# as the first argument (default: build/screenshots). Look at them after any
# change to a window or its texts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
out="${1:-$build/screenshots}"
mkdir -p -- "$out"
out="$(cd -- "$out" && pwd)"
TALLYO_JOBS="${TALLYO_JOBS:-2}" "$root/scripts/build.sh" >/dev/null
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" "$build/tools/screenshots/screenshots" "$out"
