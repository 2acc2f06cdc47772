#!/usr/bin/env bash
# The soak: random but reproducible play of the title, menus and stages
# under the virtual clock (tests/soak/Drive.cpp). Arguments: seed (1) and
# game minutes (180). Every input goes to build/soak/soak-SEED.log; with
# REPLAY=1 the record is then played back and must end the same way.
# Prints game time, CPU time, resident memory after the first session and at
# the end, and any score-file fault; exit code 0 when all held.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seed="${1:-1}"
minutes="${2:-180}"
build="${NINEFOLD_BUILD:-$root/build}"
if [ -z "${NINEFOLD_BUILD:-}" ]; then
  bash "$root/scripts/setup.sh"
else
  cmake --build "$build" --target ninefold_drive -j"$(nproc)"
fi
mkdir -p "$build/soak"
record="$build/soak/soak-$seed.log"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/tests/ninefold_drive" soak "$seed" "$minutes" "$record"
if [ -n "${REPLAY:-}" ]; then
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/tests/ninefold_drive" replay "$record"
fi
