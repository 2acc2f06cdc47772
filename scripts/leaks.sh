#!/usr/bin/env bash
# Leak check under valgrind memcheck: the title -> menu -> score screen ->
# quit path through the program's entry point, and stage 1 chosen from the
# stage list and played to its clear, both headless under the virtual clock
# (tests/soak/Drive.cpp). Fails on any definitely or indirectly lost byte;
# tests/sanitize/valgrind.supp holds the only suppressions, for third-party
# libraries, each explained. Takes the build folder as its argument (build/
# by default, set up first).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
if [ "$#" -eq 0 ]; then
  bash "$root/scripts/setup.sh"
else
  cmake --build "$build" --target ninefold_drive -j"$(nproc)"
fi
if ! command -v valgrind >/dev/null; then
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends valgrind
fi

status=0
for path in "menu" "stage 1"; do
  echo "== valgrind: ninefold_drive $path"
  # shellcheck disable=SC2086
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy valgrind --quiet --leak-check=full \
    --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
    --suppressions="$root/tests/sanitize/valgrind.supp" --error-exitcode=99 \
    "$build/tests/ninefold_drive" $path || status=1
done
exit "$status"
