#!/usr/bin/env bash
# Builds the tests and saves pictures of the LMS synchronisation windows
# (the controller's dialog in each phase, the score-upload notice, the
# session picker, the upload options, the transmission report and the
# Validation Error box), drawn on a virtual X display.
#   scripts/screenshot-lmssync.sh [folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
target="$(realpath -m "${1:-$build/lmssync-screenshots}")"
mkdir -p -- "$target"
TALLYO_JOBS="${TALLYO_JOBS:-2}" "$root/scripts/build.sh" >/dev/null
TALLYO_SCREENSHOT_DIR="$target" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/test_lms" --gtest_filter='*LmsSyncScreenshots.*'
ls "$target"/*.png
