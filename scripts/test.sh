#!/usr/bin/env bash
# Sets up what is missing, then runs the test suite headless. Without
# arguments it runs everything but the long end-to-end runs (label e2e),
# the frame traces (label trace), the Debian package's test (label package),
# the art's readability check (label readability), the scoreboard server's
# tests (label board) and the browser build played in Chromium (label web);
# arguments go to ctest instead, e.g. `-L e2e`, `-L trace` or `-L board` for
# one alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
cd "$root/build"
if [ "$#" -eq 0 ]; then set -- -LE 'e2e|trace|package|readability|board|web'; fi
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j"$(nproc)" "$@"
