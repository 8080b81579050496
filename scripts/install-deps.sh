#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the viewer needs to build, run and test,
# only those that are missing. Safe to run again.
set -euo pipefail

PACKAGES=(
  g++ cmake make pkg-config
  qt6-base-dev libx11-dev libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-liberation clang-format
  dbus-daemon dbus-bin at-spi2-core
  # SISL's grid evaluator, the comparison of ./bench.sh (a small static
  # library; in the base set so that ./bench.sh, which asks for no extras,
  # has it on a fresh machine).
  libsisl-dev
  libassimp-dev
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
  libocct-data-exchange-dev
)
# Extra packages a caller needs beyond the base set (for example a fuzzer).
PACKAGES+=("$@")

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
