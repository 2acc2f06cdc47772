#!/usr/bin/env bash
# How fast replays are verified: a whole arcade run is recorded under the
# virtual clock (bench/verify_bench.cpp), then re-simulated headless, in the
# bench on one thread (fastest of three) and by `ninefold --verify-replay`
# itself, pinned to one core; each prints frames a second and how many times
# faster than real time (13 ms a frame). With a replay file as argument, that
# file is verified instead of a fresh recording.
#
#   bash scripts/bench-verify.sh [FILE]
set -euo pipefail
# A file named from here, before the bench moves into the run folder.
file="${1:+$(realpath "$1")}"
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"
bench_start ninefold verify_bench
if [ -z "$file" ]; then
  file="$scratch/arcade.nfr"
  taskset -c 0 ../bench/verify_bench --runs 3 --save "$file"
else
  taskset -c 0 ../bench/verify_bench --runs 3 "$file"
fi
echo "ninefold --verify-replay, one core:"
TIMEFORMAT="  %R s wall, %U s user, %S s system"
time taskset -c 0 ../ninefold --verify-replay "$file"
