#!/usr/bin/env bash
# Builds the Debian package, build/ninefold_<version>_amd64.deb: the game
# configured for the places Debian keeps games (/usr/games, /usr/lib/games,
# /usr/share/games) and built with Debian's hardening flags in
# build/package/, with the pictures and sounds of the main build, packed by
# CPack with its dependencies worked out by dpkg-shlibdeps. Installs what it
# needs first; NINEFOLD_NO_SETUP=1 skips that and the main build, which must
# then be made already. NINEFOLD_BUILD names another main build folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${NINEFOLD_NO_SETUP:-}" ]; then
  # dpkg-shlibdeps, and file, with which CPack finds the programs to give it.
  bash "$root/scripts/install-packages.sh" dpkg-dev file
  # Only the pictures and sounds: the package builds its own game, and
  # nothing else of the main build goes into it.
  bash "$root/scripts/setup.sh" assets
fi
build="${NINEFOLD_BUILD:-$root/build}"
build="$(cd "$build" && pwd)"
[ -f "$build/run/assets.stamp" ] ||
  { echo "package.sh: no generated pictures and sounds in $build/run: build the game first" >&2; exit 1; }

package="$build/package"
# Debian's flags, all of its hardening included, given on every run so the
# package build never keeps stale ones. CMake reads no CPPFLAGS: the fortify
# flag goes in with the compiler's.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flag() { dpkg-buildflags --get "$1"; }
cmake -S "$root" -B "$package" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_FLAGS="$(flag CFLAGS) $(flag CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flag CXXFLAGS) $(flag CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flag LDFLAGS)" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DNINEFOLD_GAME_DIR=lib/games/ninefold -DNINEFOLD_DATA_DIR=share/games/ninefold \
  -DNINEFOLD_ASSETS="$build/run" \
  -DNINEFOLD_TESTS=OFF -DNINEFOLD_BENCH=OFF -DNINEFOLD_FUZZ=OFF -DNINEFOLD_BOARD=OFF >/dev/null
cmake --build "$package" -j"$(nproc)"
cd "$package"
rm -f ninefold_*.deb
cpack -G DEB
deb=$(ls ninefold_*.deb)
rm -f "$build"/ninefold_*.deb
mv "$deb" "$build/"
echo "Built $build/$deb"
