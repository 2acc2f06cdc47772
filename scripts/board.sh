#!/usr/bin/env bash
# Starts a scoreboard on this machine for trying it: ninefold-board on
# SQLite, its data in build/board-data/, at http://127.0.0.1:8390/ (PORT=...
# for another). Point the game at it with `board = http://127.0.0.1:8390` in
# its settings. Arguments go to ninefold-board (see `--help`). Ctrl+C stops it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" ninefold-board
data="${NINEFOLD_BOARD_DATA:-$root/build/board-data}"
mkdir -p "$data"
echo "Board page: http://127.0.0.1:${PORT:-8390}/"
# It verifies with the pictures and sounds of this build.
exec "$root/build/board/ninefold-board" --db "sqlite:$data/board.sqlite" --listen "127.0.0.1:${PORT:-8390}" \
  --game-data "$root/build/run" "$@"
