#!/usr/bin/env bash
# Configures (once) and builds Tallyo in ./build (or $TALLYO_BUILD_DIR):
# everything, or only the targets named in $TALLYO_TARGETS (blank-separated).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALLYO_BUILD_DIR:-$root/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$root"
# Clones in other folders (CI) reuse the same cache entries.
export CCACHE_NOHASHDIR=true
# The targets use precompiled headers; ccache can reuse their objects only
# when it may trust the header's defines and time stamps.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# CI builds everything once from nothing on a small machine: unity batches
# and line tables only (TALLYO_CI_BUILD in CMakeLists.txt). TALLYO_CI_BUILD=ON
# asks for the same build elsewhere, e.g. to see a name clash CI would meet.
ci_build="${TALLYO_CI_BUILD:-OFF}"
if [ "${CI:-}" = "true" ]; then ci_build="${TALLYO_CI_BUILD:-ON}"; fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALLYO_CI_BUILD="$ci_build" "$@"
fi
# Qt's automoc does not always notice headers added since the last build
# (it then links without their meta-objects); when the set of headers has
# changed, make it scan again.
headers_stamp="$build/.tallyo-headers"
headers_now="$(cd "$root" && find src tests tools -name '*.h' 2>/dev/null | sort | md5sum)"
if [ -f "$headers_stamp" ] && [ "$(cat "$headers_stamp")" != "$headers_now" ]; then
  find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
  cmake "$build" >/dev/null
fi

jobs="${TALLYO_JOBS:-$(nproc)}"
targets=()
for target in ${TALLYO_TARGETS:-}; do
  targets+=(--target "$target")
done
started="$build/.tallyo-build-started"
touch "$started"
cmake --build "$build" -j "$jobs" "${targets[@]}"
# A form changed since the last build is turned into its header during the
# build, after ninja has judged the objects that include it: build once more
# so they are compiled against the new header.
if [ -n "$(find "$build" -path '*_autogen/include*/ui_*.h' -newer "$started" -print -quit 2>/dev/null)" ]; then
  cmake --build "$build" -j "$jobs" "${targets[@]}"
fi
echo "$headers_now" > "$headers_stamp"
