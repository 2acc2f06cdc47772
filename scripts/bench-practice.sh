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
# A file named from here, before the bench moves into the run folder.
file="${1:+$(realpath "$1")}"
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"
bench_start practice_bench verify_bench
if [ -z "$file" ]; then
  file="$scratch/arcade.nfr"
  taskset -c 0 ../bench/verify_bench --runs 1 --save "$file" > /dev/null
fi
taskset -c 0 ../bench/practice_bench "$file"
