#!/usr/bin/env bash
# Builds the tests and saves a picture of every tab of the course settings
# dialog (in English and in Portuguese), of its pages' warnings when the
# registration service cannot be reached, and of the language chooser, drawn
# on a virtual X display.
#   scripts/screenshot-settings.sh [folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
target="$(realpath -m "${1:-$build/settings-screenshots}")"
TALLYO_JOBS="${TALLYO_JOBS:-2}" "$root/scripts/build.sh" >/dev/null
TALLYO_SETTINGS_SCREENSHOTS="$target" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/test_mainwindow" --gtest_filter='SettingsScreenshot.*'
# The Registration and Gradebook tabs refusing a save without the registration service.
TALLYO_SETTINGS_SCREENSHOTS="$target" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/test_instructorreg" --gtest_filter='RegistrationSettingsOfflineTest.Screenshots'
ls "$target"/*.png
