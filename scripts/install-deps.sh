#!/usr/bin/env bash
# Installs the Debian packages Tallyo needs to build, run and test.
# A warm machine pays only for one dpkg query.
set -euo pipefail

packages=(
  # build tools
  cmake ninja-build ccache pkg-config g++ make
  # the linker (lld writes the library far faster than the default one)
  lld
  # Qt 5
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5xmlpatterns5-dev
  libqt5sql5-sqlite libqt5webkit5-dev qtdeclarative5-dev libqt5websockets5-dev
  qttools5-dev qttools5-dev-tools qml-module-qtquick2 qml-module-qtquick-controls2
  # libraries
  libboost-thread-dev libboost-system-dev libboost-filesystem-dev libboost-date-time-dev
  gsoap libgsoap-dev libquazip1-qt5-dev liblog4cxx-dev libxml2-dev libxslt1-dev
  libssl-dev zlib1g-dev libhidapi-dev libxtst-dev libx11-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # opening the Excel report workbooks in their tests
  python3-openpyxl
  # the sanitizer run (scripts/sanitize.sh): clang and its runtime libraries
  clang libclang-rt-dev
  # display for the running application and screenshots
  xvfb xauth fonts-liberation
  # Qt's own texts in Portuguese, compiled into the translations
  qttranslations5-l10n
  # the updater unpacks packages and looks for the gradebook with these
  tar gzip procps
  # chart page scripts, copied into the resources at build time
  libjs-d3 libjs-jquery libjs-jquery-ui
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
