#!/usr/bin/env bash
# Rewrites the golden frame traces (tests/trace/golden) from today's play.
# Run it only when a change is meant to alter play, and say why in the commit.
# Arguments go to ctest, e.g. `-R stage3` for one trace.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
cd "$root/build"
NINEFOLD_TRACE_WRITE=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ctest --output-on-failure -j"$(nproc)" -L trace "$@"
