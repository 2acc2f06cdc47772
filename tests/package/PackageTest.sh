#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh and checks it from the
# outside: every file where Debian keeps it and nothing from the build tree,
# the control fields, lintian, the metadata validators, the manual, then the
# game itself, unpacked into a scratch root, started through its launcher
# headless and ended at its title with SIGTERM (which SDL turns into a
# window close), and the player's folder it made.
#
# Usage: PackageTest.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail

build=$1
source=$2
version=$3
id=io.github.ninefold.Ninefold

# Spaces in every path the launcher handles, on purpose.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ninefold package.XXXXXX")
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
no_output() {  # the command succeeds and prints nothing
    local output
    output=$("$@" 2>&1) || { printf '%s\n' "$output" | sed 's/^/  | /'; return 1; }
    [ -z "$output" ] || { printf '%s\n' "$output" | sed 's/^/  | /'; false; }
}

# The packaging tools, then the package.
bash "$source/scripts/install-packages.sh" dpkg-dev lintian appstream desktop-file-utils groff-base file >/dev/null ||
    { echo "FAIL: installing the packaging tools"; exit 1; }
if ! NINEFOLD_NO_SETUP=1 NINEFOLD_BUILD="$build" bash "$source/scripts/package.sh" >"$scratch/package.log" 2>&1; then
    sed 's/^/  | /' "$scratch/package.log"
    echo "FAIL: scripts/package.sh"
    exit 1
fi
deb="$build/ninefold_${version}_amd64.deb"
[ -f "$deb" ] || { echo "FAIL: no $deb"; ls "$build"/*.deb; exit 1; }

# ---- Control fields --------------------------------------------------

field() { dpkg-deb -f "$deb" "$1"; }
check "package name" same_text "$(field Package)" ninefold
check "version from the project" same_text "$(field Version)" "$version"
check "architecture" same_text "$(field Architecture)" amd64
check "section games" same_text "$(field Section)" games
check "a maintainer" test -n "$(field Maintainer)"
check "a described package" test "$(field Description | wc -l)" -gt 2

# Depends names the package of every library the game is linked with, or
# a name that package provides (sdl12-compat stands in for SDL 1.2).
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g')
unpacked="$scratch/un packed"
dpkg -x "$deb" "$unpacked" || { echo "FAIL: dpkg -x"; exit 1; }
game="$unpacked/usr/lib/games/ninefold/ninefold"
owner_of() {  # a library's path, as the loader found it
    local path
    for path in "$1" "/usr$1" "$(readlink -f "$1")"; do
        dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1 | grep . && return
    done
}
satisfied() {  # library, then the names that would satisfy it
    local library=$1 name
    shift
    for name in "$@"; do grep -qxF -- "$name" <<<"$depends" && return 0; done
    echo "  Depends has none of: $*"
    false
}
libraries=$(objdump -p "$game" | awk '$1 == "NEEDED" { print $2 }')
check "the game needs libraries" test -n "$libraries"
for library in $libraries; do
    owner=$(owner_of "$(ldd "$game" | awk -v name="$library" '$1 == name { print $3 }')")
    provided=$(dpkg-query -W -f='${Provides}' "$owner" 2>/dev/null | tr ',' '\n' | sed 's/(.*//; s/[[:space:]]//g')
    # shellcheck disable=SC2086
    check "Depends covers $library (from ${owner:-no package})" satisfied "$library" $owner $provided
done

# ---- What lands where ------------------------------------------------

# Every file, exactly: anything else is the build tree leaking in. Some
# picture names hold spaces.
listing=$(dpkg-deb --contents "$deb")
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | LC_ALL=C sort)
{
    printf '%s\n' /usr/games/ninefold /usr/lib/games/ninefold/ninefold \
        "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml" \
        /usr/share/man/man6/ninefold.6.gz \
        /usr/share/doc/ninefold/copyright /usr/share/doc/ninefold/changelog.gz
    for size in 32 48 64 128 256; do
        echo "/usr/share/icons/hicolor/${size}x${size}/apps/ninefold.png"
    done
    (cd "$build/run" && find Images Sound -path Images/Icon -prune -o -type f -print) |
        sed 's|^|/usr/share/games/ninefold/|'
} | LC_ALL=C sort >"$scratch/expected"
check "every file where it belongs, and nothing else" \
    diff -u "$scratch/expected" - <<<"$actual"
check "no test, scratch or build file" \
    test -z "$(grep -iE 'test|scratch|stamp|manifest|/Save|CMake|\.o$|contact' <<<"$actual")"
check "everything owned by root" test -z "$(awk '$2 != "root/root"' <<<"$listing")"
check "directories 755, files 644, but for the two programs" \
    test -z "$(awk '$1 != "drwxr-xr-x" && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x"' <<<"$listing")"
check "only the launcher and the game are programs" same_text \
    "$(awk '$1 == "-rwxr-xr-x" { print $6 }' <<<"$listing" | LC_ALL=C sort | tr '\n' ' ')" \
    "./usr/games/ninefold ./usr/lib/games/ninefold/ninefold "
check "the game is stripped" sh -c "file -L '$game' | grep -q ', stripped'"
for folder in Images Sound; do
    check "the packaged $folder/ is the generated one" \
        diff -r --exclude=Icon "$build/run/$folder" "$unpacked/usr/share/games/ninefold/$folder"
done

# ---- Lintian and the metadata validators -----------------------------

lintian --tag-display-limit 0 "$deb" >"$scratch/lintian" 2>&1
sed 's/^/  lintian | /' "$scratch/lintian"
# Its errors and its warnings both fail the test; notes (I:) do not.
check "lintian reports no error and no warning" test -z "$(grep -E '^[EW]:' "$scratch/lintian")"

check "appstreamcli validates the metadata" \
    appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$id.metainfo.xml"
check "the metadata's release is this version" \
    grep -qF "<release version=\"$version\"" "$unpacked/usr/share/metainfo/$id.metainfo.xml"
check "desktop-file-validate is silent" \
    no_output desktop-file-validate "$unpacked/usr/share/applications/$id.desktop"
zcat "$unpacked/usr/share/man/man6/ninefold.6.gz" >"$scratch/ninefold.6"
check "the manual renders without a warning" \
    no_output sh -c "groff -man -Tutf8 -ww '$scratch/ninefold.6' >/dev/null"

# ---- The command line through the launcher, with no display ----------

answer() {  # arguments; prints "status|stdout|stderr"
    local out err status
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME="$scratch/answers" \
        "$unpacked/usr/games/ninefold" "$@" 2>"$scratch/err")
    status=$?
    err=$(cat "$scratch/err")
    printf '%s|%s|%s' "$status" "$out" "$err"
}
mkdir "$scratch/answers"
check "--version answers the version" same_text "$(answer --version)" "0|ninefold $version|"
help=$(answer --help)
check "--help answers on standard output" grep -q '^0|Usage: ninefold' <<<"$help"
check "-h is --help" same_text "$(answer -h)" "$help"
bogus=$(answer --bogus)
check "an unknown option exits 2 with the usage on standard error" \
    grep -qz "^2||ninefold: unrecognised option '--bogus'.Usage: ninefold" <<<"${bogus//$'\n'/.}"
# The manual covers every option the help shows.
rendered=$(groff -man -Tutf8 "$scratch/ninefold.6" 2>/dev/null | sed 's/.\x08//g; s/\x1b\[[0-9;]*m//g')
for option in $(grep -oE '(^| |\[|,)--?[a-z][a-z-]*' <<<"$help" | tr -d ' [,' | sort -u); do
    check "the manual has $option" grep -qF -- "$option" <<<"$rendered"
done

# ---- The unpacked game through its launcher --------------------------

snapshot() { find "$1" -printf '%P|%y|%s|%m|%T@|%l\n' | LC_ALL=C sort; }

game_cwd=""
# Starts the unpacked launcher with the given environment and quits at the
# title. Sets game_cwd to the game's working directory; returns its status.
run_to_title_quit() {
    env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" "$unpacked/usr/games/ninefold" >"$scratch/game.log" 2>&1 &
    local pid=$! real_game tries=0 caught
    running=$pid
    real_game=$(readlink -f "$game")
    # The launcher execs the game: wait until this process is the game and
    # SDL has taken over SIGTERM (before that, the signal would kill it).
    while :; do
        if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$real_game" ]; then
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
    # Signals that arrive between two frames merge: keep sending until gone.
    tries=0
    while [ "$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1)" != Z ] &&
        [ -e "/proc/$pid" ] && [ "$tries" -lt 100 ]; do
        kill -TERM "$pid" 2>/dev/null
        tries=$((tries + 1))
        sleep 0.2
    done
    [ "$tries" -lt 100 ] || { kill -KILL "$pid" 2>/dev/null; echo "  the game did not quit at its title"; }
    wait "$pid"
    local status=$?
    running=""
    [ "$status" -eq 0 ] || sed 's/^/  | /' "$scratch/game.log"
    return "$status"
}

data_home="$scratch/data home"
player="$data_home/ninefold"
mkdir "$scratch/home"
before=$(snapshot "$unpacked")
check "the unpacked game quits at the title with 0" \
    run_to_title_quit HOME="$scratch/home" XDG_DATA_HOME="$data_home"
check "the game ran in the player's folder" same_text "$game_cwd" "$player"
check "the player's Save/ is made" test -d "$player/Save"
for folder in Images Sound; do
    check "$folder links to the packaged one" \
        same_text "$(readlink -f "$player/$folder")" "$(readlink -f "$unpacked/usr/share/games/ninefold/$folder")"
done
check "nothing under HOME when XDG_DATA_HOME is set" test -z "$(ls -A "$scratch/home")"
check "nothing written into the unpacked package" same_text "$(snapshot "$unpacked")" "$before"

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
