#!/usr/bin/env bash
# The game's start-up side by side with a bare SDL program (bench/bare_sdl)
# that sets the same video mode and flips every 13 ms: alternating runs,
# headless and under Xvfb (full screen on a 640 x 480 screen), medians.
# Installs xvfb when it is missing (with sudo when not root).
#
#   bash bench/startup_versus_bare.sh [rounds]      (default 7, at least 5)
#
# NINEFOLD_BUILD_DIR picks the build folder (default build/); it must hold
# the built startup_bench and bare_sdl and the generated run/ tree.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NINEFOLD_BUILD_DIR:-$root/build}"
rounds="${1:-7}"
[ "$rounds" -ge 5 ] || rounds=5

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
if ! command -v Xvfb > /dev/null; then
  "${as_root[@]}" apt-get update > /dev/null || true
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends xvfb > /dev/null || true
fi

cd "$build/run"
export SDL_AUDIODRIVER=dummy
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== headless (dummy video driver)"
SDL_VIDEODRIVER=dummy ../bench/startup_bench --versus-bare "$rounds"

server=""
trap '[ -n "$server" ] && kill "$server" 2> /dev/null || true' EXIT
for n in $(seq 90 130); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 640x480x24 -nolisten tcp > /dev/null 2>&1 &
  server=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  if [ -e "/tmp/.X11-unix/X$n" ]; then
    echo
    echo "== Xvfb :$n, 640 x 480 screen, full screen"
    DISPLAY=":$n" SDL_VIDEODRIVER=x11 ../bench/startup_bench --versus-bare "$rounds"
    exit 0
  fi
  kill "$server" 2> /dev/null || true
  server=""
done
echo "Xvfb: skipped, no X server could be started"
