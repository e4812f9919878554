#!/usr/bin/env bash
# Installs what building and testing Rugolith needs on Debian 12 (run as root).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
# clang with its runtime libraries builds the sanitizer run and the libFuzzer targets.
packages=(cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
          qt6-base-dev libgl1-mesa-dev libfontconfig-dev libpugixml-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          fonts-liberation2 locales)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
# A comma-decimal locale for the test that numbers in files never follow the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen
fi
