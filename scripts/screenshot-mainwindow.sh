#!/usr/bin/env bash
# Builds the tests and saves pictures of the main window (two courses) and
# of the About window, drawn on a virtual X display.
#   scripts/screenshot-mainwindow.sh [main.png] [about.png] [empty.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
main="$(realpath -m "${1:-$build/mainwindow.png}")"
about="$(realpath -m "${2:-$build/aboutapp.png}")"
empty="$(realpath -m "${3:-$build/mainwindow-empty.png}")"
TALLYO_JOBS="${TALLYO_JOBS:-2}" "$root/scripts/build.sh" >/dev/null
TALLYO_SCREENSHOT="$main" TALLYO_SCREENSHOT_ABOUT="$about" TALLYO_SCREENSHOT_EMPTY="$empty" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/test_mainwindow" --gtest_filter='MainWindowScreenshot.*'
echo "$main"
echo "$about"
echo "$empty"
