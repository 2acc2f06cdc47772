#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds the
# game, its tests and its assets. Safe to rerun: nothing up to date is redone.
# Arguments name the only targets to build (e.g. `assets`), for scripts that
# need less than everything.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake pkg-config
  libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
  libcairo2-dev libpng-dev zlib1g-dev libvorbis-dev fonts-dejavu-core fonts-dejavu-extra
  googletest libgtest-dev libbenchmark-dev
  libcurl4-openssl-dev libcpp-httplib-dev libpqxx-dev libsqlite3-dev libssl-dev
)
bash "$root/scripts/install-packages.sh" "${packages[@]}"

build="$root/build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
