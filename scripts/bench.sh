#!/usr/bin/env bash
# Builds the benchmarks and prints every performance figure on this machine:
# start-up and memory, each stage's set-up, frame costs of all nine stages and
# of the heaviest boss scenes under the virtual clock, the floor frame, and
# frame pacing played on the real clock under Xvfb. BENCHMARKS.md says what
# each figure means. Takes some ten minutes; the figures print as they come.
#
# Settings (environment):
#   NINEFOLD_BUILD_DIR        build folder (default build/, set up by scripts/setup.sh)
#   NINEFOLD_BENCH_RUNS       identical runs per stage, each frame's cheapest kept (default 1)
#   NINEFOLD_PACING_SECONDS   real-time play for the main pacing figure (default 60)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NINEFOLD_BUILD_DIR:-$root/build}"
runs="${NINEFOLD_BENCH_RUNS:-1}"
pacing_seconds="${NINEFOLD_PACING_SECONDS:-60}"
variant_seconds=20

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)

if [ "$build" = "$root/build" ]; then
  bash "$root/scripts/setup.sh"
elif [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j"$(nproc)" --target ninefold startup_bench stage_bench boss_bench pacing_bench replay_bench scale_bench

cd "$build/run"
export SDL_AUDIODRIVER=dummy
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), load average $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "== 1. Start-up, headless (dummy video driver)"
SDL_VIDEODRIVER=dummy ../bench/startup_bench 9
echo "side by side with a bare SDL program:"
SDL_VIDEODRIVER=dummy ../bench/startup_bench --versus-bare 5

echo
echo "== 1-3. Stage set-up, memory, frame costs and the floor (virtual clock, dummy driver, 640 x 480 window)"
SDL_VIDEODRIVER=dummy ../bench/stage_bench --runs "$runs" --window floor 1 2 3 4 5 6 7 8 9

echo
echo "== 2. The heaviest boss scenes on their own"
SDL_VIDEODRIVER=dummy ../bench/boss_bench --window 6000 "$((runs > 1 ? runs : 2))"

echo
echo "== 6. Recording replays: the cost a frame and the file sizes (stages 1 and 9)"
SDL_VIDEODRIVER=dummy ../bench/replay_bench --runs "$((runs > 1 ? runs : 2))" 1 9

echo
echo "== 7. A larger window: scaling the frame by a whole multiple at the flip"
../bench/scale_bench 600

echo
echo "== 4. Frame pacing on the real clock under Xvfb"
if ! command -v Xvfb > /dev/null; then
  echo "Installing xvfb"
  "${as_root[@]}" apt-get update > /dev/null || true
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends xvfb > /dev/null || true
fi

servers=()
stop_servers() {
  for pid in "${servers[@]}"; do kill "$pid" 2> /dev/null || true; done
}
trap stop_servers EXIT

# Starts Xvfb on the first free display with the given screen size and sets
# `xvfb_display` to its name; fails when none starts.
start_xvfb() {
  command -v Xvfb > /dev/null || return 1
  for n in $(seq 90 130); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$1x24" -nolisten tcp > /dev/null 2>&1 &
    local pid=$!
    for _ in $(seq 50); do
      if [ -e "/tmp/.X11-unix/X$n" ]; then
        servers+=("$pid")
        xvfb_display=":$n"
        return 0
      fi
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.1
    done
    kill "$pid" 2> /dev/null || true
  done
  return 1
}

# The figures of one pacing run, without its settings list.
pace() {
  local seconds=$1
  shift
  env "$@" ../bench/pacing_bench "$seconds" | grep -E '^(frames|frame period|SDL_Flip|CPU)' | sed 's/^/    /' || true
}

if ! start_xvfb 640x480; then
  echo "pacing: skipped, no X server could be started (Xvfb missing or refused to run)"
  exit 0
fi
display=$xvfb_display
export SDL_VIDEODRIVER=x11
echo "Xvfb $display, 640 x 480 screen: start-up with the real full-screen switch"
DISPLAY=$display ../bench/startup_bench 5 || true
echo "side by side with a bare SDL program:"
DISPLAY=$display ../bench/startup_bench --versus-bare 5 || true
echo
echo "the floor and the stage with the heaviest frames, flipping to the X server (virtual clock, full screen):"
DISPLAY=$display ../bench/stage_bench --runs 1 --setup-runs 1 floor 2 | grep -vE '^(columns|resident)' || true
echo
echo "stage 1 for ${pacing_seconds} s, default settings:"
DISPLAY=$display ../bench/pacing_bench "$pacing_seconds" | sed 's/^/    /' || true
echo
echo "the same for ${variant_seconds} s with other sdl12-compat / SDL settings:"
for setting in SDL12COMPAT_SYNC_TO_VBLANK=1 SDL_RENDER_DRIVER=software SDL_RENDER_DRIVER=opengl; do
  echo "  $setting"
  pace "$variant_seconds" DISPLAY="$display" "$setting"
done

if start_xvfb 1920x1080; then
  big=$xvfb_display
  echo
  echo "Xvfb $big, 1920 x 1080 screen (the full-screen game scaled up), ${variant_seconds} s each:"
  for setting in SDL12COMPAT_SCALE_METHOD=linear SDL12COMPAT_SCALE_METHOD=nearest SDL12COMPAT_SYNC_TO_VBLANK=1; do
    echo "  $setting"
    pace "$variant_seconds" DISPLAY="$big" "$setting"
  done
fi
