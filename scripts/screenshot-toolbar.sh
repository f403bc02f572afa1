#!/usr/bin/env bash
# Builds Tallyo and writes pictures of the polling toolbar in its normal and
# small styles (searching, ready, polling, stopped, minimised, self-paced) to
# the folder given as the first argument (default: build/toolbar-screenshots).
# The toolbar is drawn by a real X server (Xvfb), not the offscreen platform.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
out="${1:-$build/toolbar-screenshots}"
mkdir -p -- "$out"
out="$(cd -- "$out" && pwd)"
"$root/scripts/build.sh"
TALLYO_TOOLBAR_SHOTS="$out" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$build/tests/test_toolbar" --gtest_filter='ToolbarScreenshotTest.*'
ls -1 -- "$out"/*.png
