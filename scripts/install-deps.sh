#!/usr/bin/env bash
# Installs the Debian packages that building and testing Zarvo needs, only those missing.
# Works as root or as a user with sudo; never asks questions.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev libcurl4-openssl-dev libxml2-dev libzip-dev libxlsxwriter-dev
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth poppler-utils gettext qt6-translations-l10n
  python3-markdown desktop-file-utils appstream shared-mime-info
)
if [ "${1:-}" = "--with-clang" ]; then packages+=(clang); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
