#!/usr/bin/env bash
# How soon practice answers (bench/practice_bench.cpp): the wall time from R
# (retry) in a practice of every stage, from its start and from its boss,
# and from T (take over) in a recorded arcade run, to the first frame of
# live play; and how long seeking back ten seconds from 30:10 takes. Needs a
# whole arcade run: FILE, or one recorded first as scripts/bench-verify.sh
# records it. Pinned to one core.
#
#   bash scripts/bench-practice.sh [FILE]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NINEFOLD_BUILD_DIR:-$root/build}"
if [ "$build" = "$root/build" ]; then
  bash "$root/scripts/setup.sh" > /dev/null
fi
cmake --build "$build" -j"$(nproc)" --target practice_bench verify_bench > /dev/null

file="${1:-}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$build/run"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -z "$file" ]; then
  file="$scratch/arcade.nfr"
  taskset -c 0 ../bench/verify_bench --runs 1 --save "$file" > /dev/null
fi
taskset -c 0 ../bench/practice_bench "$file"
