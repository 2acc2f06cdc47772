#!/usr/bin/env bash
# Takes the README's pictures into docs/screenshots/. The title, the controls,
# the main menu, the options panel, the score screen and a stage in play are
# the game's real window under a virtual X server (Xvfb), driven with xdotool.
# A boss fight, the stage report and a game over take minutes of play to
# reach, so tools/screenshots plays a stage under the virtual clock with the
# tests' autopilot and saves those frames. Everything runs in a scratch
# folder: no player's scores are read or written (the score screen shows
# docs/screenshots/scores.zrd).
#
# Usage: bash scripts/screenshots.sh [BUILD_DIR]   (default: build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" 2>/dev/null && pwd || echo "${1:-$root/build}")"
out="$root/docs/screenshots"
# The boss shown (stage, and frames into its fight) and the stage whose
# report is shown: ones the autopilot reaches with a stage list's 24 lives.
boss_stage=6
boss_frames=400
report_stage=1

packages=(xvfb xdotool imagemagick pngquant optipng)
bash "$root/scripts/install-packages.sh" "${packages[@]}"

if [ "$build" = "$root/build" ]; then
  bash "$root/scripts/setup.sh"
else
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j"$(nproc)"
fi
cmake --build "$build" --target ninefold-stage-shots -j"$(nproc)"

scratch="$(mktemp -d)"
xvfb_pid=""
xvfb2_pid=""
wm_pid=""
game_pid=""
cleanup() {
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb2_pid" ]; then kill "$xvfb2_pid" 2>/dev/null || true; fi
  # Killed outright: a game that lost its X server may never notice, and
  # its scratch scores are thrown away anyway.
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
ln -s "$build/run/Images" "$scratch/Images"
ln -s "$build/run/Sound" "$scratch/Sound"
mkdir "$scratch/Save" "$scratch/shots" "$scratch/Replays"
# The score screen with a few bests, and the best runs of slots 1, 2, 3 and 9
# kept (any replay file shows the mark; none is played here).
cp "$root/docs/screenshots/scores.zrd" "$scratch/Save/Save.zrd"
for slot in 1 2 3 9; do
  cp "$root/tests/fuzz/replay-corpus/stage1-left.nfr" "$scratch/Replays/best-slot-$slot.nfr"
done

# A display of our own: Xvfb picks a free number and writes it to the file.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$scratch/display")"
export DISPLAY

capture() { import -window root "$1"; }
# Several captures a moment apart, keeping the one that `score` rates highest.
capture_best() {  # output, count, score-command
  local output=$1 count=$2 best="" best_score=-1 value
  shift 2
  for i in $(seq "$count"); do
    capture "$scratch/try$i.png"
    value=$("$@" "$scratch/try$i.png")
    if awk -v a="$value" -v b="$best_score" 'BEGIN { exit !(a > b) }'; then
      best="$scratch/try$i.png"
      best_score=$value
    fi
    sleep 0.12
  done
  cp "$best" "$output"
}
# The title's prompt blinks: rate by the light where it is drawn.
prompt_light() { convert "$1" -crop 320x48+160+400 -colorspace Gray -format '%[fx:mean]' info:; }
# In play, more ships and shots make a larger file.
file_size() { stat -c %s "$1"; }

# The screen is still when four captures a tenth of a second apart are the
# same, and moving when they are not (every animation here changes faster).
# Raw pixels, since PNG files carry the time they were written.
screen_moves() {
  import -window root -depth 8 "rgb:$scratch/look0.rgb"
  for i in 1 2 3; do
    sleep 0.1
    import -window root -depth 8 "rgb:$scratch/look$i.rgb"
    cmp -s "$scratch/look0.rgb" "$scratch/look$i.rgb" || return 0
  done
  return 1
}
# Keys sent while the game loads, or in a screen's first frame, are dropped:
# wait for the screen that should answer them.
wait_until() {  # moving | still
  for _ in $(seq 120); do
    if screen_moves; then [ "$1" = moving ] && return 0; else [ "$1" = still ] && return 0; fi
    sleep 0.25
  done
  echo "The screen never became $1" >&2
  exit 1
}

(cd "$scratch" && SDL_AUDIODRIVER=dummy NINEFOLD_CONFIG_HOME="$scratch/config" \
  exec env -u SDL_VIDEODRIVER "$build/ninefold" >"$scratch/game.log" 2>&1) &
game_pid=$!
timeout 60 xdotool search --sync --name '^Ninefold$' >/dev/null
wait_until moving     # the credit plays
sleep 0.5
xdotool key Return
wait_until still      # the controls picture
capture "$scratch/controls.png"
xdotool key Return
wait_until moving     # the title
sleep 0.5
capture_best "$scratch/title.png" 6 prompt_light
xdotool key Return    # into the menu
sleep 1.5
capture "$scratch/menu.png"
xdotool key F1        # the options panel
sleep 1
xdotool key Down Down Down
sleep 0.5
capture "$scratch/options.png"
xdotool key Escape    # back to the menu
sleep 1
xdotool key Down Down # the score screen
xdotool key Return
sleep 1.2
capture "$scratch/scores.png"
xdotool key Escape    # back to the menu, on its score entry
sleep 1
xdotool key Up        # stage select
xdotool key Return
sleep 1
xdotool key Return    # row 1: stage 1
wait_until still      # its intro card while it loads
wait_until moving     # in play
sleep 8               # the first waves
xdotool keydown g
sleep 3
capture_best "$scratch/stage.png" 8 file_size
xdotool keyup g
# Back out as a player would: the stage, the list, then the menu, which
# saves (into the scratch folder) and ends the game.
for _ in $(seq 8); do
  kill -0 "$game_pid" 2>/dev/null || break
  xdotool key Escape
  sleep 2
done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "The game did not leave its menu" >&2
  exit 1
fi
game_pid=""

# The title in a window at 2x, as a desktop shows it: a screen of its own
# with room for it, a window manager, and settings that ask for the size.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display2" 2>"$scratch/xvfb2.log" &
xvfb2_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display2" ] && break; sleep 0.1; done
DISPLAY=":$(head -n 1 "$scratch/display2")" openbox >/dev/null 2>&1 &
wm_pid=$!
mkdir -p "$scratch/config2"
printf 'display = window\nwindow size = 2\n' >"$scratch/config2/settings.ini"
(cd "$scratch" && SDL_AUDIODRIVER=dummy NINEFOLD_CONFIG_HOME="$scratch/config2" DISPLAY=":$(head -n 1 "$scratch/display2")" \
  exec env -u SDL_VIDEODRIVER "$build/ninefold" >"$scratch/game2.log" 2>&1) &
game_pid=$!
window_id="$(DISPLAY=":$(head -n 1 "$scratch/display2")" timeout 60 xdotool search --sync --name '^Ninefold$' | head -n 1)"
sleep 4
DISPLAY=":$(head -n 1 "$scratch/display2")" xdotool key Return
sleep 0.7
DISPLAY=":$(head -n 1 "$scratch/display2")" xdotool key Return
sleep 2.5                  # the title
# The middle quarter at its real size shows the 2 x 2 pixels, at a quarter of the bytes.
DISPLAY=":$(head -n 1 "$scratch/display2")" import -window "$window_id" "$scratch/window-2x-whole.png"
convert "$scratch/window-2x-whole.png" -crop 640x480+320+240 +repage "$scratch/window-2x.png"
kill -TERM "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""
kill "$wm_pid" "$xvfb2_pid" 2>/dev/null || true
wm_pid=""
xvfb2_pid=""

shots="$build/tools/screenshots/ninefold-stage-shots"
(cd "$scratch" && export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy &&
  "$shots" "$boss_stage" "$scratch/shots/boss.bmp" boss "$boss_frames" &&
  "$shots" "$report_stage" "$scratch/shots/report.bmp" report)
convert "$scratch/shots/boss.bmp" "$scratch/boss.png"
convert "$scratch/shots/report.bmp" "$scratch/report.png"
(cd "$scratch" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$shots" 1 "$scratch/shots/gameover.bmp" gameover 3000)
convert "$scratch/shots/gameover.bmp" "$scratch/gameover.png"

# A busy frame of every stage, side by side at half size: its boss fight
# 300 frames in, or for stage 5, whose boss the autopilot rarely reaches,
# the block field 2600 frames into the stage.
for n in 1 2 3 4 5 6 7 8 9; do
  moment=(boss 300)
  [ "$n" = 5 ] && moment=(frame 2600)
  (cd "$scratch" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$shots" "$n" "$scratch/shots/busy$n.bmp" "${moment[@]}")
  convert "$scratch/shots/busy$n.bmp" -crop 364x480+138+0 +repage -resize 50% "$scratch/busy$n.png"
done
montage "$scratch"/busy{1..9}.png -geometry +2+2 -tile 9x1 -background '#101018' "$scratch/stages.png"

# Stage 9's busy frame, flown firing weapon C's waves among the green and
# blue bullets, as seen with each colour-vision deficiency at full
# strength (Machado, Oliveira and Fernandes, applied to linear light).
(cd "$scratch" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$shots" 9 "$scratch/shots/busy9c.bmp" boss 300 C)
convert "$scratch/shots/busy9c.bmp" -crop 364x480+138+0 +repage "$scratch/cv-normal.png"
declare -A vision=(
  [protan]="0.152286 1.052583 -0.204868 0.114503 0.786281 0.099216 -0.003882 -0.048116 1.051998"
  [deutan]="0.367322 0.860646 -0.227968 0.280085 0.672501 0.047413 -0.011820 0.042940 0.968881"
  [tritan]="1.255528 -0.076749 -0.178779 -0.078411 0.930809 0.147602 0.004733 0.691367 0.303900")
for v in protan deutan tritan; do
  convert "$scratch/cv-normal.png" -colorspace RGB -color-matrix "${vision[$v]}" -colorspace sRGB "$scratch/cv-$v.png"
done
montage -label normal "$scratch/cv-normal.png" -label protan "$scratch/cv-protan.png" \
  -label deutan "$scratch/cv-deutan.png" -label tritan "$scratch/cv-tritan.png" \
  -geometry +3+3 -tile 4x1 -background '#101018' -fill '#d0d4e8' -pointsize 14 "$scratch/colour-vision.png"

# A wasted shot: boss 2, shut, takes weapon A's needles; the star burst
# where one glanced off beside the padlock, and the same spot at 2x.
(cd "$scratch" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$shots" 2 "$scratch/shots/wasted.bmp" boss 560)
convert "$scratch/shots/wasted.bmp" -crop 364x480+138+0 +repage "$scratch/wasted-field.png"
convert "$scratch/wasted-field.png" -crop 182x240+90+18 +repage -scale 200% "$scratch/wasted-zoom.png"
montage "$scratch/wasted-field.png" "$scratch/wasted-zoom.png" -geometry +2+2 -tile 2x1 -background '#101018' \
  "$scratch/wasted-shot.png"

# Small enough to keep in the repository: a palette where it looks the same,
# then lossless squeezing.
mkdir -p "$out"
for name in title controls menu options scores stage boss report gameover stages colour-vision wasted-shot window-2x; do
  picture="$scratch/$name.png"
  pngquant --quality 60-95 --speed 1 --strip --force --output "$picture" "$picture" || true
  optipng -quiet -o2 -strip all "$picture"
  cp "$picture" "$out/$name.png"
  echo "$out/$name.png: $(identify -format '%wx%h' "$picture"), $(stat -c %s "$picture") bytes"
done
