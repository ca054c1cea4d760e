#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent and non-interactive; skips apt entirely when everything is present.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # Qt 5.15
  qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev qtdeclarative5-dev-tools
  qtquickcontrols2-5-dev qtmultimedia5-dev libqt5svg5-dev
  qttools5-dev qttools5-dev-tools qttranslations5-l10n
  libqt5multimedia5-plugins libqt5sql5-sqlite libqt5svg5 qmlscene
  qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-layouts
  qml-module-qtquick-controls qml-module-qtquick-controls2 qml-module-qtquick-templates2
  qml-module-qtquick-dialogs qml-module-qtgraphicaleffects qml-module-qtmultimedia
  qml-module-qt-labs-platform qml-module-qtqml-models2 qml-module-qttest
  # media
  libavdevice-dev libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libyuv-dev ffmpeg libasound2-dev
  # fonts the screens name (no font file ships with the program)
  fonts-noto-cjk fonts-dejavu-core
  # devices and system
  libusb-1.0-0-dev libudev-dev libx11-dev libxrandr-dev libxtst-dev
  # global hotkeys: key grabs, raw key events, detectable auto-repeat
  libxcb1-dev libxcb-xinput-dev libxcb-xkb-dev
  # run by the camera library to eject the camera's disk
  eject
  # storage, network, crypto
  libsqlite3-dev libcurl4-openssl-dev zlib1g-dev libssl-dev
  # tests
  libgtest-dev libgmock-dev googletest libcpp-httplib-dev
  # localedef and its sources: a test builds a locale with a decimal comma
  locales
  xvfb xauth libgl1-mesa-dri
  # a tray host for the real-display tray tests
  trayer
  # the installed layout and the Debian package: their checks, and what cpack runs
  desktop-file-utils appstream lintian dpkg-dev file
)

# One query for all: a run with nothing missing stays quick.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
