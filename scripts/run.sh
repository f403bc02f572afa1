#!/usr/bin/env bash
# Installs what is missing, builds, installs Tallyo into its working folder
# (default ~/Tallyo, or $TALLYO_HOME) and starts it.
#   --simulated-base   also start the base-station simulator and point the
#                      application at its pseudo-terminal.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
home="${TALLYO_HOME:-$HOME/Tallyo}"
simulated=0
for arg in "$@"; do
  case "$arg" in
    --simulated-base) simulated=1 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cmake --install "$build" --prefix "$home" >/dev/null

exe="$home/tallyo.app/Contents/MacOS/tallyo"
sim_pid=""
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ "$simulated" = 1 ]; then
  sim="$build/tools/basesim/basesim"
  if [ ! -x "$sim" ]; then
    echo "The base-station simulator is not built yet." >&2
    exit 1
  fi
  # 30 simulated remotes answer A to E within 3 s of every poll's start.
  # For remotes pressed by hand, run basesim yourself and type "key N L".
  link="$home/basesim.tty"
  "$sim" --link "$link" --class 30 --window 3000 &
  sim_pid=$!
  for _ in $(seq 1 50); do [ -e "$link" ] && break; sleep 0.1; done
  export TALLYO_SERIAL_DEVICE="$link"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Xvfb has no OpenGL: Qt Quick (the roll-call grid) draws in software.
  QT_QUICK_BACKEND="${QT_QUICK_BACKEND:-software}" xvfb-run -a -s "-screen 0 1600x1000x24" "$exe"
else
  "$exe"
fi
