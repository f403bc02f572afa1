#!/usr/bin/env bash
# Builds the tests and saves pictures of the course settings dialog's
# Gradebook tab (roster-source list, several connections, one connection)
# and Roll Call tab, drawn on a virtual X display.
#   scripts/screenshot-lmspages.sh [folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
target="$(realpath -m "${1:-$build/lmspages-screenshots}")"
TALLYO_JOBS="${TALLYO_JOBS:-2}" "$root/scripts/build.sh" >/dev/null
TALLYO_LMS_SCREENSHOTS="$target" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/test_lms" --gtest_filter='*LmsPagesScreenshot.*'
ls "$target"/*.png
