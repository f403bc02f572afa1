#!/usr/bin/env bash
# Builds the tests and saves a picture of the software update dialog in each
# of its states, of both update failure dialogs and of the gradebook
# question (in English and in Portuguese), drawn on a virtual X display.
#   scripts/screenshot-updater.sh [folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
target="$(realpath -m "${1:-$build/updater-screenshots}")"
TALLYO_JOBS="${TALLYO_JOBS:-2}" "$root/scripts/build.sh" >/dev/null
TALLYO_UPDATER_SCREENSHOTS="$target" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/test_updater" --gtest_filter='UpdaterScreenshot.*'
ls "$target"/*.png
