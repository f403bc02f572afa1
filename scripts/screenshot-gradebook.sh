#!/usr/bin/env bash
# Builds the tests and saves pictures of the gradebook over a realistic
# course and of its dialogs, drawn on a virtual X display.
#   scripts/screenshot-gradebook.sh [folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
target="$(realpath -m "${1:-$build/gradebook-screenshots}")"
TALLYO_JOBS="${TALLYO_JOBS:-2}" "$root/scripts/build.sh" >/dev/null
mkdir -p "$target"
TALLYO_GRADEBOOK_SCREENSHOTS="$target" TALLYO_SCREENSHOT_DIR="$target" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/test_gradebook" --gtest_filter='*GradebookScreenshot.*:SessionViewScreenshot.*:ClickerIdScreenshots.*'
ls "$target"/*.png
