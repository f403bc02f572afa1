#!/usr/bin/env bash
# Installs what is missing, builds, installs Tallyo into its working folder
# (default ~/Tallyo, or $TALLYO_HOME) and starts it.
#   --simulated-base   also start the base-station simulator and point the
#                      application at its pseudo-terminal; type commands for
#                      it into <working folder>/basesim.commands
#                      (echo 'key 7 B' > ~/Tallyo/basesim.commands).
#   --vnc[=PORT]       draw the application into a VNC server on PORT
#                      (default 5900) instead of a display, to watch and drive
#                      it from a VNC viewer on a machine without a display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
home="${TALLYO_HOME:-$HOME/Tallyo}"
simulated=0
vnc_port=""
for arg in "$@"; do
  case "$arg" in
    --simulated-base) simulated=1 ;;
    --vnc) vnc_port=5900 ;;
    --vnc=*) vnc_port="${arg#--vnc=}" ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

"$root/scripts/install-deps.sh"
# Only what this script starts: the application and the base simulator
# (scripts/test.sh builds the tests, benchmarks and other tools).
TALLYO_TARGETS="tallyo basesim" "$root/scripts/build.sh"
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
  # The simulator reads its commands from a named pipe, so they can be typed
  # from another terminal; holding the pipe open here means one writer
  # closing it does not end the simulator's input.
  commands="$home/basesim.commands"
  rm -f -- "$commands"
  mkfifo -- "$commands"
  exec 3<>"$commands"
  "$sim" --link "$link" --class 30 --window 3000 <&3 &
  sim_pid=$!
  echo "Simulated base: type commands with  echo 'key 7 B' > $commands  (basesim --help lists them)"
  for _ in $(seq 1 50); do [ -e "$link" ] && break; sleep 0.1; done
  export TALLYO_SERIAL_DEVICE="$link"
fi

if [ -n "$vnc_port" ]; then
  echo "Watch and drive Tallyo with a VNC viewer on port $vnc_port of this machine."
  QT_QPA_PLATFORM="vnc:size=1600x1000:port=$vnc_port" "$exe"
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Xvfb has no OpenGL: Qt Quick (the roll-call grid) draws in software.
  QT_QUICK_BACKEND="${QT_QUICK_BACKEND:-software}" xvfb-run -a -s "-screen 0 1600x1000x24" "$exe"
else
  "$exe"
fi
