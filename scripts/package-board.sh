#!/usr/bin/env bash
# Builds the scoreboard server's own Debian package,
# build/ninefold-board_<version>_amd64.deb: the server, its systemd unit and
# its manual, built with Debian's hardening flags in build/package-board/.
# Its own package, so that players' machines never get a network service
# and its database libraries, and servers never get the game's 50 MB of
# pictures and music. NINEFOLD_NO_SETUP=1 skips installing what it needs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${NINEFOLD_NO_SETUP:-}" ]; then
  bash "$root/scripts/install-packages.sh" dpkg-dev file build-essential cmake pkg-config \
    libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libpng-dev zlib1g-dev \
    libcurl4-openssl-dev libcpp-httplib-dev libpqxx-dev libsqlite3-dev libssl-dev
fi
build="${NINEFOLD_BUILD:-$root/build}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
package="$build/package-board"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flag() { dpkg-buildflags --get "$1"; }
# The game's pictures are not built: the server has none of its own, and
# verifies with those the ninefold package installs, which it depends on.
mkdir -p "$package/no-assets"
cmake -S "$root" -B "$package" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_FLAGS="$(flag CFLAGS) $(flag CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flag CXXFLAGS) $(flag CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flag LDFLAGS)" \
  -DCMAKE_INSTALL_PREFIX=/usr -DNINEFOLD_DATA_DIR=share/games/ninefold -DNINEFOLD_ASSETS="$package/no-assets" \
  -DNINEFOLD_TESTS=OFF -DNINEFOLD_BENCH=OFF -DNINEFOLD_FUZZ=OFF -DNINEFOLD_BOARD=ON >/dev/null
cmake --build "$package" -j"$(nproc)" --target ninefold-board board-docs packaging-docs
cd "$package"
rm -f ninefold-board_*.deb
cpack -G DEB \
  -D CPACK_INSTALL_CMAKE_PROJECTS="$package;Ninefold;board;/" \
  -D CPACK_PACKAGE_NAME=ninefold-board \
  -D CPACK_DEBIAN_PACKAGE_SECTION=net \
  -D CPACK_DEBIAN_PACKAGE_DEPENDS="ninefold (= $(sed -n 's/^project(Ninefold VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"))" \
  -D CPACK_PACKAGE_DESCRIPTION_SUMMARY="scoreboard server for Ninefold that verifies runs by replaying them" \
  -D CPACK_DEBIAN_PACKAGE_DESCRIPTION="$(printf '%s\n%s\n%s' \
       'ninefold-board takes replays of Ninefold runs over HTTP and ranks a run' \
       'only once a worker has played it again headless. It keeps its data in' \
       'SQLite or PostgreSQL and runs as an unprivileged systemd service.')"
deb=$(ls ninefold-board_*.deb)
rm -f "$build"/ninefold-board_*.deb
mv "$deb" "$build/"
echo "Built $build/$deb"
