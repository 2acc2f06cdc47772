#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer (LeakSanitizer
# included) and UndefinedBehaviorSanitizer in build-sanitize/, then runs
# them there: without arguments the whole suite, the arcade run and every
# stage through the stage list (labels unit and e2e) included; arguments go
# to ctest instead. Any sanitizer report ends the process that made it with
# an error, so the test fails.
#   bash scripts/sanitize.sh --play [game arguments]
# starts the sanitized game itself in build-sanitize/run instead, on the
# display of the session (or whatever SDL_VIDEODRIVER says).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Packages (and the plain build, which CI has made already).
[ -n "${NINEFOLD_NO_SETUP:-}" ] || bash "$root/scripts/setup.sh"

build="$root/build-sanitize"
if [ ! -f "$build/CMakeCache.txt" ]; then
  # The pictures and sounds come from the plain build when it has them: the
  # generator makes the same bytes with any flags.
  from=()
  [ -f "$root/build/run/assets.stamp" ] && from=(-DNINEFOLD_ASSETS_FROM="$root/build/run")
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNINEFOLD_SANITIZE=ON -DNINEFOLD_BENCH=OFF \
    "${from[@]}"
fi
cmake --build "$build" -j"$(nproc)"

suppressions="$root/tests/sanitize"
common="halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"

if [ "${1:-}" = "--play" ]; then
  shift
  # The default (fast) unwinder: on a real display the software OpenGL
  # driver's compiler registers its code with libgcc's unwinder, which
  # allocates while holding its lock; the slow unwinder, run for that
  # allocation, waits for the same lock and the game hangs before the title.
  export ASAN_OPTIONS="$common"
  export LSAN_OPTIONS="suppressions=$suppressions/lsan-display.supp:print_suppressions=0"
  cd "$build/run"
  exec ../ninefold "$@"
fi

# The tests run headless (dummy video driver, no OpenGL), where the slow
# unwinder is safe: full stacks through the libraries built without frame
# pointers (SDL), so a suppression can name the library function that leaks
# and no more.
export ASAN_OPTIONS="$common:fast_unwind_on_malloc=0"
cd "$build"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j"$(nproc)" "$@"
