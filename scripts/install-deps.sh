#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine (run as root or with sudo).
set -euo pipefail
# Qt Charts (the input chart) finds its CMake package only with the OpenGL development files.
# The site register: Qt SQL's drivers (its CMake package comes with qt6-base-dev), and
# PostgreSQL's server for the tests, which start a private cluster of their own.
packages=(cmake ninja-build g++ pkg-config ccache libgtest-dev libgmock-dev
          qt6-base-dev qt6-svg-dev libqt6svg6 qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
          qt6-translations-l10n qt6-l10n-tools qt6-tools-dev libcli11-dev nlohmann-json3-dev
          dpkg-dev desktop-file-utils appstream man-db poppler-utils
          libqt6sql6-sqlite libqt6sql6-psql postgresql)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
