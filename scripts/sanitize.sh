#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer (LeakSanitizer
# included) and UndefinedBehaviorSanitizer in build-sanitize/, then runs
# them there: without arguments the whole suite, the arcade run and every
# stage through the stage list (labels unit and e2e) included; arguments go
# to ctest instead. Any sanitizer report ends the process that made it with
# an error, so the test fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Packages (and the plain build, which CI has made already).
[ -n "${NINEFOLD_NO_SETUP:-}" ] || bash "$root/scripts/setup.sh"

build="$root/build-sanitize"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNINEFOLD_SANITIZE=ON -DNINEFOLD_BENCH=OFF
fi
cmake --build "$build" -j"$(nproc)"

suppressions="$root/tests/sanitize"
# Full stacks through the libraries built without frame pointers (SDL), so
# a suppression can name the library function that leaks and no more.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
cd "$build"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j"$(nproc)" "$@"
