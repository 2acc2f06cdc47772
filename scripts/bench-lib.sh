# Shared by the replay benchmarks (bench-verify.sh, bench-practice.sh), which
# source it: bench_start TARGET... sets up the build (build/ by default, or
# NINEFOLD_BUILD_DIR), builds the targets, makes a scratch folder ($scratch,
# removed on exit), enters the build's run folder with headless drivers and
# prints the machine's line.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NINEFOLD_BUILD_DIR:-$root/build}"

bench_start() {
  if [ "$build" = "$root/build" ]; then
    bash "$root/scripts/setup.sh" > /dev/null
  fi
  cmake --build "$build" -j"$(nproc)" --target "$@" > /dev/null
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  cd "$build/run"
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
}
