#!/usr/bin/env bash
# Fuzzes the score-file loader with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) for a given number of seconds, 600 by default,
# starting from the committed seed corpus of real score files. Further
# arguments go to libFuzzer. New interesting inputs collect in
# build-fuzz/corpus; a failing input lands in build-fuzz/artifacts/ and
# belongs, once fixed, in tests/fuzz/regressions/, which the unit suite replays.
#
#   bash scripts/fuzz.sh replay [SECONDS] ...   fuzzes the replay loader the same
#   way, from tests/fuzz/replay-corpus/, keeping failures for
#   tests/fuzz/replay-regressions/ (build-fuzz/replay-corpus, replay-artifacts).
#
#   bash scripts/fuzz.sh verify [SECONDS] ...   fuzzes the verifier: any bytes
#   as a recording's reads, re-simulated by the whole game, sanitized, from
#   tests/fuzz/verify-corpus/, keeping failures for tests/fuzz/verify-regressions/
#   (build-fuzz/verify-corpus, verify-artifacts). It plays from build/run, the
#   pictures scripts/setup.sh generates.
#
#   bash scripts/fuzz.sh settings [SECONDS] ...   fuzzes the settings loader
#   from tests/fuzz/settings-corpus/, keeping failures for
#   tests/fuzz/settings-regressions/ (build-fuzz/settings-corpus, settings-artifacts).
#
#   bash scripts/fuzz.sh check   builds every fuzz target and runs each once
#   over its committed seeds and regressions, fuzzing nothing: CI's proof
#   that the targets still build and start.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target=scorefile
if [ "${1:-}" = replay ] || [ "${1:-}" = verify ] || [ "${1:-}" = settings ] || [ "${1:-}" = check ]; then
  target=$1
  shift
fi
seconds="${1:-600}"
shift $(($# > 0 ? 1 : 0))

# What configuring the project needs, plus clang and its libFuzzer runtime.
packages=(build-essential cmake pkg-config clang libclang-rt-14-dev
          libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libcairo2-dev libvorbis-dev zlib1g-dev)
bash "$root/scripts/install-packages.sh" "${packages[@]}"

build="$root/build-fuzz"
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNINEFOLD_FUZZ=ON -DNINEFOLD_TESTS=OFF -DNINEFOLD_BENCH=OFF
fi
run="$root/build/run"
if { [ "$target" = verify ] || [ "$target" = check ]; } && [ ! -d "$run/Images" ]; then
  bash "$root/scripts/setup.sh"
fi
if [ "$target" = check ]; then
  cmake --build "$build" --target scorefile_fuzz replay_fuzz verify_fuzz settings_fuzz -j"$(nproc)"
  fuzz="$build/tests/fuzz"
  # -runs=0: only the inputs named, each once.
  "$fuzz/scorefile_fuzz" -runs=0 "$root/tests/fuzz/corpus" "$root/tests/fuzz/regressions"
  "$fuzz/replay_fuzz" -runs=0 "$root/tests/fuzz/replay-corpus" "$root/tests/fuzz/replay-regressions"
  "$fuzz/settings_fuzz" -runs=0 -close_fd_mask=2 "$root/tests/fuzz/settings-corpus" \
    "$root/tests/fuzz/settings-regressions"
  (cd "$run" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$fuzz/verify_fuzz" -runs=0 \
    "$root/tests/fuzz/verify-corpus" "$root/tests/fuzz/verify-regressions")
  exit 0
fi
cmake --build "$build" --target "${target}_fuzz" -j"$(nproc)"

if [ "$target" = replay ]; then
  mkdir -p "$build/replay-corpus" "$build/replay-artifacts"
  cp -n "$root"/tests/fuzz/replay-corpus/* "$build/replay-corpus/"
  exec "$build/tests/fuzz/replay_fuzz" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/replay-artifacts/" "$@" "$build/replay-corpus" "$root/tests/fuzz/replay-regressions"
fi

if [ "$target" = verify ]; then
  mkdir -p "$build/verify-corpus" "$build/verify-artifacts"
  cp -n "$root"/tests/fuzz/verify-corpus/* "$build/verify-corpus/"
  cd "$run"
  # Each input plays a stage from its start: a second or so each. No leak
  # check: SDL keeps what it loads for the life of the process.
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 exec "$build/tests/fuzz/verify_fuzz" -max_total_time="$seconds" \
    -max_len=65536 -timeout=60 -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$build/verify-artifacts/" "$@" \
    "$build/verify-corpus" "$root/tests/fuzz/verify-regressions"
fi

if [ "$target" = settings ]; then
  mkdir -p "$build/settings-corpus" "$build/settings-artifacts"
  cp -n "$root"/tests/fuzz/settings-corpus/* "$build/settings-corpus/"
  # Past the loader's 64 KB bound, so the refusal and keeping aside are
  # reached; stderr closed, as every broken line is a warning.
  exec "$build/tests/fuzz/settings_fuzz" -max_total_time="$seconds" -max_len=70000 -print_final_stats=1 \
    -close_fd_mask=2 -artifact_prefix="$build/settings-artifacts/" "$@" "$build/settings-corpus" \
    "$root/tests/fuzz/settings-regressions"
fi

mkdir -p "$build/corpus" "$build/artifacts"
cp -n "$root"/tests/fuzz/corpus/* "$build/corpus/"
# Lines far longer than a real file, to reach the loader's long-line path.
exec "$build/tests/fuzz/scorefile_fuzz" -max_total_time="$seconds" -max_len=16384 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" "$@" "$build/corpus" "$root/tests/fuzz/regressions"
