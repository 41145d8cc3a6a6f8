#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Folvex.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qtbase5-dev qtdeclarative5-dev qtdeclarative5-dev-tools qtquickcontrols2-5-dev
  qttools5-dev-tools libqt5svg5-dev
  qml-module-qtquick2 qml-module-qtquick-controls qml-module-qtquick-controls2
  qml-module-qtquick-dialogs qml-module-qtquick-layouts qml-module-qtquick-window2
  qml-module-qtgraphicaleffects qml-module-qt-labs-settings qml-module-qt-labs-platform
  qml-module-qttest qml-module-qtqml-models2 qml-module-qtquick-templates2
  libmupdf-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev
  libjpeg-dev libharfbuzz-dev libfreetype-dev zlib1g-dev
  libgoogle-glog-dev libboost-dev libboost-filesystem-dev libboost-system-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  mupdf-tools qpdf libqpdf-dev openssl xvfb xauth fonts-dejavu-core
  shared-mime-info libtasn1-doc ghostscript poppler-utils libnss3-tools xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
