#!/usr/bin/env bash
# Builds the tests and saves pictures of the LMS log-in dialogs, the course
# picker and the security-key help, drawn on a virtual X display.
#   scripts/screenshot-lmssetup.sh [folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
target="$(realpath -m "${1:-$build/lmssetup-screenshots}")"
TALLYO_JOBS="${TALLYO_JOBS:-2}" "$root/scripts/build.sh" >/dev/null
TALLYO_LMSSETUP_SCREENSHOTS="$target" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/test_lms" --gtest_filter='LmsSetupScreenshot.*'
ls "$target"/*.png
