#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the Debian packages that are missing,
# then configures and builds the project in build/.
set -euo pipefail

QM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QM_BUILD="$QM_ROOT/build"

QM_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-webengine-dev libgl-dev
  libsqlite3-dev libssl-dev libicu-dev libgtest-dev libzip-dev
  libbz2-dev unicode-data qt6-translations-l10n
  fonts-wqy-microhei xauth xvfb xdotool
)

qm_missing_packages() {
  local missing=() p
  for p in "${QM_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

qm_install_packages() {
  local missing
  missing="$(qm_missing_packages)"
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing"
  local runner=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      runner=(sudo)
    else
      echo "These Debian packages are needed and could not be installed (not root, no sudo):" >&2
      echo "  $missing" >&2
      echo "Install them with: apt-get install $missing" >&2
      exit 1
    fi
  fi
  # shellcheck disable=SC2086
  if ! { "${runner[@]}" apt-get update -q && \
         DEBIAN_FRONTEND=noninteractive "${runner[@]}" apt-get install -y -q $missing; }; then
    echo "Installing the packages failed. The project needs: $missing" >&2
    exit 1
  fi
}

qm_build() {
  cmake -S "$QM_ROOT" -B "$QM_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$QM_BUILD" -j"$(nproc)"
}
