#!/usr/bin/env bash
# Builds Tallyo and saves a screenshot of a results chart (multiple choice,
# correct answer marked) drawn on a virtual display.
# Usage: scripts/screenshot-chart.sh [output.png]   (default: build/chart-screenshot.png)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
out="${1:-$build/chart-screenshot.png}"
case "$out" in
  /*) ;;
  *) out="$PWD/$out" ;;
esac

"$root/scripts/build.sh"
rm -f -- "$out"
TALLYO_CHART_SCREENSHOT="$out" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/test_chart" --gtest_filter='ChartScreenshotTest.*'
if [ ! -s "$out" ]; then
  echo "No screenshot was written" >&2
  exit 1
fi
echo "Screenshot: $out"
