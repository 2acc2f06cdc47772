#!/usr/bin/env bash
# Measures how long the game takes to end after its window is closed (Alt+F4
# through the window manager, which sends the close request) and after
# SIGTERM, on each screen a player can be on. The game runs in a 640x480
# window on a virtual X server with openbox, in a scratch folder with a
# scratch player folder, driven there with xdotool; the time is taken from
# the moment the close is sent until the process has exited. Prints one
# table row per screen: the median and the slowest of the runs, in ms.
#
# Usage: bash scripts/close-times.sh [GAME_BINARY] [RUNS]
#   GAME_BINARY: default build/ninefold (its Images/ and Sound/ from build/run)
#   RUNS: runs per screen and way of closing, default 3
#   CLOSE_TIMES_SCREENS: the screens to measure, default all of them
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$(readlink -f "${1:-$root/build/ninefold}")"
runs="${2:-3}"
screens=(${CLOSE_TIMES_SCREENS:-intro controls title menu options splash card stage pause scores})
run_folder="$root/build/run"

bash "$root/scripts/install-packages.sh" xvfb xdotool openbox imagemagick

scratch="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")"
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

# The screen is still when four captures a tenth of a second apart are the
# same, and moving when they are not.
screen_moves() {
  import -window root -depth 8 "rgb:$scratch/look0.rgb"
  for i in 1 2 3; do
    sleep 0.1
    import -window root -depth 8 "rgb:$scratch/look$i.rgb"
    cmp -s "$scratch/look0.rgb" "$scratch/look$i.rgb" || return 0
  done
  return 1
}
wait_until() {  # moving | still
  for _ in $(seq 120); do
    if screen_moves; then [ "$1" = moving ] && return 0; else [ "$1" = still ] && return 0; fi
    sleep 0.25
  done
  echo "The screen never became $1" >&2
  return 1
}

start_game() {
  rm -rf "$scratch/play"
  mkdir -p "$scratch/play/config"
  ln -s "$run_folder/Images" "$scratch/play/Images"
  ln -s "$run_folder/Sound" "$scratch/play/Sound"
  (cd "$scratch/play" && SDL_AUDIODRIVER=dummy NINEFOLD_CONFIG_HOME="$scratch/play/config" \
    XDG_DATA_HOME="$scratch/play/data" exec env -u SDL_VIDEODRIVER "$game" --window >"$scratch/game.log" 2>&1) &
  game_pid=$!
  timeout 60 xdotool search --sync --name '^Ninefold$' >/dev/null
  window="$(xdotool search --name '^Ninefold$' | head -n 1)"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

# Drives the freshly started game to the screen.
go_to() {
  wait_until moving          # the credit
  [ "$1" = intro ] && return
  sleep 0.5; xdotool key Return
  wait_until still           # the controls picture
  [ "$1" = controls ] && return
  xdotool key Return
  wait_until moving          # the title
  [ "$1" = title ] && return
  sleep 0.5; xdotool key Return
  sleep 1.5                  # the menu
  case "$1" in
  menu) ;;
  options) xdotool key F1; sleep 1 ;;
  splash) xdotool key Return; sleep 1.5 ;;
  scores) xdotool key Down Down; sleep 0.3; xdotool key Return; sleep 1 ;;
  card | stage | pause)
    xdotool key Down; sleep 0.3; xdotool key Return; sleep 1
    xdotool key Return       # row 1: stage 1
    wait_until still         # its card
    if [ "$1" != card ]; then
      wait_until moving; sleep 2
      if [ "$1" = pause ]; then xdotool key p; sleep 1; fi
    fi
    ;;
  esac
  return 0
}

# Sends the close and prints the milliseconds until the game has exited.
close_and_time() {  # wm | term
  local start end
  start=$(date +%s%N)
  if [ "$1" = wm ]; then xdotool key --clearmodifiers alt+F4; else kill -TERM "$game_pid"; fi
  wait "$game_pid" 2>/dev/null || true
  end=$(date +%s%N)
  game_pid=""
  echo $(((end - start) / 1000000))
}

summary() {  # the runs' times: median and slowest
  sort -n | awk '{ t[NR] = $1 } END { printf "%d / %d", t[int((NR + 1) / 2)], t[NR] }'
}

echo "| Screen | window close, ms (median / slowest) | SIGTERM, ms (median / slowest) |"
echo "|---|---|---|"
for screen in "${screens[@]}"; do
  row="| $screen"
  for way in wm term; do
    : >"$scratch/times"
    for _ in $(seq "$runs"); do
      start_game
      if go_to "$screen"; then
        close_and_time "$way" >>"$scratch/times"
      else
        kill -KILL "$game_pid" 2>/dev/null || true
        game_pid=""
      fi
    done
    if [ -s "$scratch/times" ]; then row="$row | $(summary <"$scratch/times")"; else row="$row | not reached"; fi
  done
  echo "$row |"
done
