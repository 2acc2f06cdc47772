#!/usr/bin/env bash
# Sets up what is missing, then starts the game in the folder that holds its
# Images/, Sound/ and Save/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
cd "$root/build/run"
exec ../ninefold
