#!/usr/bin/env bash
# Installs the game into a scratch prefix and starts it through the launcher
# as a player would, headless. The game is ended at its title by SIGTERM,
# which SDL turns into a window close: each of the title's three pictures
# ends on one, the last one ends the program with 0, and nothing is saved.
#
# Usage: InstallTest.sh BUILD_DIR BINDIR GAMEDIR DATADIR
# (the install layout, relative to the prefix, as CMake configured it)
set -uo pipefail

build=$1
bindir=$2
gamedir=$3
datadir=$4

# Spaces in every path the launcher handles, on purpose.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ninefold install.XXXXXX")
scratch=$(cd "$scratch" && pwd -P)
running=""  # a game still going when the test stops early is ended with it
trap '[ -z "$running" ] || kill -KILL "$running" 2>/dev/null; rm -rf "$scratch"' EXIT

failures=0
checks=0
check() {  # description, then the command that must succeed
    local what=$1
    shift
    checks=$((checks + 1))
    if ! "$@"; then
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}
same_text() { [ "$1" = "$2" ] || { printf '  got:      %s\n  expected: %s\n' "$1" "$2"; false; }; }

prefix="$scratch/pre fix"
if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi

# ---- What lands where ------------------------------------------------

check "launcher on the PATH" test -x "$prefix/$bindir/ninefold"
check "game binary off the PATH, in $gamedir" test -x "$prefix/$gamedir/ninefold"
data="$prefix/$datadir/ninefold"
listed=$(cut -f1 "$build/run/assets.manifest" | grep -v '^Images/Icon/' | sort)
shipped=$(cd "$data" && find Images Sound -type f | sort)
check "shared Images/ and Sound/ hold exactly the files the manifest lists" \
    diff <(echo "$listed") <(echo "$shipped")
while IFS= read -r asset; do
    cmp -s "$build/run/$asset" "$data/$asset" || check "$asset is the generated one" false
done <<<"$listed"
check "the icon sources stay out of the game's data" test ! -e "$prefix/$datadir/ninefold/Images/Icon"
icons=0
shopt -s nullglob
for picture in "$build/run/Images/Icon/"ninefold-*.png; do
    size=${picture##*-}
    size=${size%.png}
    icons=$((icons + 1))
    check "icon at ${size}x${size}" \
        cmp "$picture" "$prefix/$datadir/icons/hicolor/${size}x${size}/apps/ninefold.png"
done
check "the generator drew icons" test "$icons" -gt 0
desktop="$prefix/$datadir/applications/io.github.ninefold.Ninefold.desktop"
for line in '[Desktop Entry]' 'Type=Application' 'Exec=ninefold' 'Icon=ninefold' 'Terminal=false' \
    'StartupWMClass=ninefold'; do
    check "desktop entry has $line" grep -qxF "$line" "$desktop"
done
check "the manual in section 6" test -s "$prefix/$datadir/man/man6/ninefold.6.gz"
check "the software-centre entry" test -s "$prefix/$datadir/metainfo/io.github.ninefold.Ninefold.metainfo.xml"

# ---- The real game through the launcher ------------------------------

# Everything under the prefix, so a write anywhere in it shows.
snapshot() { find "$1" -printf '%P|%y|%s|%m|%T@|%l\n' | LC_ALL=C sort; }

game_cwd=""
# Starts LAUNCHER with the given environment and quits at the title.
# Sets game_cwd to the game's working directory; returns its exit status.
run_to_title_quit() {
    local launcher=$1 game=$2
    shift 2
    env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" "$launcher" >"$scratch/game.log" 2>&1 &
    local pid=$!
    running=$pid
    game_cwd=""
    # The launcher execs the game: wait until this process is the game and
    # SDL has taken over SIGTERM (before that, the signal would kill it).
    local tries=0 caught
    while :; do
        if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$game" ]; then
            caught=$(sed -n 's/^SigCgt:\s*//p' "/proc/$pid/status" 2>/dev/null)
            if [ -n "$caught" ] && (((0x$caught >> 14) & 1)); then break; fi
        fi
        if ! kill -0 "$pid" 2>/dev/null || [ "$tries" -ge 600 ]; then
            kill -KILL "$pid" 2>/dev/null
            wait "$pid"
            echo "  the game never got going; its output:"
            sed 's/^/  | /' "$scratch/game.log"
            return 99
        fi
        tries=$((tries + 1))
        sleep 0.05
    done
    game_cwd=$(readlink "/proc/$pid/cwd")
    # One close per picture; signals that arrive between two frames merge,
    # so keep sending until the process is gone.
    tries=0
    while [ "$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1)" != Z ] &&
        [ -e "/proc/$pid" ] && [ "$tries" -lt 100 ]; do
        kill -TERM "$pid" 2>/dev/null
        tries=$((tries + 1))
        sleep 0.2
    done
    if [ "$tries" -ge 100 ]; then
        kill -KILL "$pid" 2>/dev/null
        echo "  the game did not quit at its title"
    fi
    wait "$pid"
    local status=$?
    running=""
    [ "$status" -eq 0 ] || sed 's/^/  | /' "$scratch/game.log"
    return "$status"
}

data_home="$scratch/data home"
player="$data_home/ninefold"
mkdir "$scratch/home"
before=$(snapshot "$prefix")

game=$(readlink -f "$prefix/$gamedir/ninefold")
check "first start quits at the title with 0" \
    run_to_title_quit "$prefix/$bindir/ninefold" "$game" HOME="$scratch/home" XDG_DATA_HOME="$data_home"
check "the game ran in the player's folder" same_text "$game_cwd" "$player"
check "the player's Save/ is made" test -d "$player/Save"
for folder in Images Sound; do
    check "$folder links to the shared one" \
        same_text "$(readlink -f "$player/$folder")" "$(readlink -f "$prefix/$datadir/ninefold/$folder")"
done
check "nothing under HOME when XDG_DATA_HOME is set" test -z "$(ls -A "$scratch/home")"
check "nothing written into the prefix" same_text "$(snapshot "$prefix")" "$before"

# A player's scores survive the next start untouched.
printf 'scores %d\n' 1 2 3 4 5 6 7 8 9 10 >"$player/Save/Save.zrd"
cp "$player/Save/Save.zrd" "$scratch/saved"
check "second start quits at the title with 0" \
    run_to_title_quit "$prefix/$bindir/ninefold" "$game" HOME="$scratch/home" XDG_DATA_HOME="$data_home"
check "the saved scores are kept" cmp "$player/Save/Save.zrd" "$scratch/saved"
check "nothing written into the prefix on a second start" same_text "$(snapshot "$prefix")" "$before"

# The whole install moved: the links follow it, the scores stay.
moved="$scratch/moved prefix"
mv "$prefix" "$moved"
game=$(readlink -f "$moved/$gamedir/ninefold")
check "a moved install still starts" \
    run_to_title_quit "$moved/$bindir/ninefold" "$game" HOME="$scratch/home" XDG_DATA_HOME="$data_home"
for folder in Images Sound; do
    check "$folder follows the moved install" \
        same_text "$(readlink -f "$player/$folder")" "$(readlink -f "$moved/$datadir/ninefold/$folder")"
done
check "the saved scores survive the move" cmp "$player/Save/Save.zrd" "$scratch/saved"

# ---- The launcher alone, with a stand-in game ------------------------

# A prefix of the same layout whose game reports how it was started.
stub="$scratch/stub prefix"
mkdir -p "$stub/$bindir" "$stub/$gamedir" "$stub/$datadir/ninefold/Images" "$stub/$datadir/ninefold/Sound"
cp "$moved/$bindir/ninefold" "$stub/$bindir/ninefold"
report="$scratch/stub report"
cat >"$stub/$gamedir/ninefold" <<EOF
#!/bin/sh
pwd -P >"$report"
for argument in "\$@"; do printf '<%s>' "\$argument" >>"$report"; done
exit 7
EOF
chmod +x "$stub/$gamedir/ninefold"

# The launcher is called by name from the PATH; '$HOME' must reach the game unexpanded.
# shellcheck disable=SC2016
stub_run() {  # environment assignments
    rm -f "$report"
    env -u XDG_DATA_HOME PATH="$stub/$bindir:$PATH" "$@" ninefold "two words" "" '$HOME' >"$scratch/stub.log" 2>&1
}

stub_home="$scratch/stub home"
# XDG_DATA_HOME as set, and the player's folder it must lead to.
cases=(
    "XDG_DATA_HOME=$scratch/xdg|$scratch/xdg/ninefold"
    "XDG_DATA_HOME=|$stub_home/.local/share/ninefold"
    "XDG_DATA_HOME=relative/path|$stub_home/.local/share/ninefold"
    "|$stub_home/.local/share/ninefold"
)
for entry in "${cases[@]}"; do
    setting=${entry%%|*}
    expected=${entry#*|}
    rm -rf "$stub_home" "$scratch/xdg"
    mkdir "$stub_home"
    if [ -n "$setting" ]; then stub_run HOME="$stub_home" "$setting"; else stub_run HOME="$stub_home"; fi
    status=$?
    check "[$setting] the game's exit code comes through" same_text "$status" 7
    check "[$setting] runs in the player's folder" same_text "$(head -n 1 "$report" 2>/dev/null)" "$expected"
    # shellcheck disable=SC2016
    check "[$setting] arguments pass through unchanged" \
        same_text "$(sed -n 2p "$report" 2>/dev/null)" '<two words><><$HOME>'
done

# Asking for the help or the version makes no player's folder and leaves
# the working folder as it was; a --replay file named --version is a file.
for question in --version --help -h; do
    rm -rf "$scratch/xdg"
    rm -f "$report"
    (cd "$scratch" && HOME="$stub_home" XDG_DATA_HOME="$scratch/xdg" "$stub/$bindir/ninefold" "$question" >/dev/null 2>&1)
    check "[$question] answered by the game" same_text "$(sed -n 2p "$report" 2>/dev/null)" "<$question>"
    check "[$question] from where it was asked" same_text "$(head -n 1 "$report" 2>/dev/null)" "$(cd "$scratch" && pwd -P)"
    check "[$question] makes no player folder" test ! -e "$scratch/xdg"
done
rm -f "$report"
HOME="$stub_home" XDG_DATA_HOME="$scratch/xdg" "$stub/$bindir/ninefold" --replay --version >/dev/null 2>&1
check "a replay named --version is played from the player's folder" \
    same_text "$(head -n 1 "$report" 2>/dev/null)" "$scratch/xdg/ninefold"

# Through a link to the launcher, as a player's own ~/bin entry would be.
mkdir "$scratch/links"
ln -s "$stub/$bindir/ninefold" "$scratch/links/ninefold"
rm -f "$report"
HOME="$stub_home" XDG_DATA_HOME="$scratch/xdg" "$scratch/links/ninefold" >/dev/null 2>&1
check "started through a link, it finds its install" same_text "$?" 7
check "started through a link, the data links point into the install" \
    same_text "$(readlink -f "$scratch/xdg/ninefold/Sound")" "$(readlink -f "$stub/$datadir/ninefold/Sound")"

# A player's own folder in place of a link is theirs.
mkdir -p "$scratch/own/ninefold/Images"
touch "$scratch/own/ninefold/Images/mine.png"
HOME="$stub_home" XDG_DATA_HOME="$scratch/own" "$stub/$bindir/ninefold" >/dev/null 2>&1
check "a player's own Images/ is left alone" test -f "$scratch/own/ninefold/Images/mine.png" -a ! -L "$scratch/own/ninefold/Images"

# Without the shared data the launcher says so and starts nothing.
rmdir "$stub/$datadir/ninefold/Sound"
rm -rf "$scratch/xdg"
stub_run HOME="$stub_home" XDG_DATA_HOME="$scratch/xdg"
status=$?
check "missing data fails" same_text "$status" 1
check "missing data is named" grep -q "shared data is missing.*Sound" "$scratch/stub.log"
check "missing data starts no game" test ! -e "$report"
check "missing data makes no player folder" test ! -e "$scratch/xdg"

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
