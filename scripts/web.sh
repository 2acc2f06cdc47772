#!/usr/bin/env bash
# Builds the game for the browser into build-web/site/: the page, its script,
# the WebAssembly and the packed pictures and sounds, a static folder any web
# server can serve. Offline, from Debian's packages only: Debian's emscripten
# with its own SDL 1.2, and zlib and libpng compiled from Debian's sources.
# The pictures and sounds are the native build's (build/run), made once.
#   bash scripts/web.sh          build the site
#   bash scripts/web.sh serve    build it, then serve it on 127.0.0.1
#   bash scripts/web.sh test     build it, then play it in headless Chromium
#   bash scripts/web.sh bench    build it, then print its figures in Chromium
#   bash scripts/web.sh parity   build it, then play the autopilot's arcade run
#                                in both builds and compare their frames, and
#                                watch stage 1 at its pace in Chromium
#   bash scripts/web.sh sizes    build it, then print what each kind of file
#                                weighs, as sent and under gzip and Brotli
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web="$root/build-web"
deps="$web/deps"
site="$web/site"

bash "$root/scripts/install-packages.sh" emscripten dpkg-dev python3 vorbis-tools optipng
# The assets come from the native build; only they are made there. Asked
# every time: a first build cut short leaves folders that are not whole.
bash "$root/scripts/setup.sh" assets >/dev/null

# emcc imports acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs

# zlib and libpng from Debian's source packages, through an apt of our own
# with a deb-src line, so the system's apt configuration stays as it is.
fetch_source() {  # package
    local apt="$deps/apt"
    mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/etc/preferences.d" "$deps/src"
    if [ ! -f "$apt/etc/sources.list" ]; then
        echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt/etc/sources.list"
        : >"$apt/etc/status"
    fi
    local options=(-o "Dir::Etc::SourceList=$apt/etc/sources.list" -o "Dir::Etc::SourceParts=-"
        -o "Dir::Etc::Preferences=-" -o "Dir::Etc::PreferencesParts=$apt/etc/preferences.d"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt" -o "Dir::State::status=$apt/etc/status"
        -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")
    if [ -z "$(ls "$apt/lists" | grep -i sources || true)" ]; then
        apt-get "${options[@]}" update -qq
    fi
    (cd "$deps/src" && apt-get "${options[@]}" source -qq --download-only "$1" >/dev/null)
}

if [ ! -f "$deps/lib/libz.a" ]; then
    fetch_source zlib
    (cd "$deps/src" && rm -rf zlib && mkdir zlib && tar -xf zlib_*.orig.tar.* -C zlib --strip-components=1)
    (cd "$deps/src/zlib" && CHOST=wasm32 emconfigure ./configure --static --prefix="$deps" >/dev/null &&
        emmake make -s -j2 libz.a >/dev/null && emmake make -s install >/dev/null)
fi
if [ ! -f "$deps/lib/libpng16.a" ]; then
    fetch_source libpng1.6
    (cd "$deps/src" && rm -rf libpng && mkdir libpng && tar -xf libpng1.6_*.orig.tar.* -C libpng --strip-components=1)
    (cd "$deps/src/libpng" && emconfigure ./configure --host=wasm32 --disable-shared --enable-static \
        --prefix="$deps" CPPFLAGS="-I$deps/include" LDFLAGS="-L$deps/lib" >/dev/null &&
        emmake make -s -j2 >/dev/null && emmake make -s install >/dev/null)
fi

# What the page downloads: the pictures re-packed without a pixel changed
# and the effects as Ogg Vorbis under their own names (the browser's decoder
# goes by what is inside), a tenth of the size. No music: the page makes it
# from the scores with the generator's own synthesiser (ninefold-music).
data="$web/data"
mkdir -p "$data/Sound"

# Each PNG re-packed by optipng: the best of its filters and deflate
# settings, and a palette or fewer channels wherever every pixel stays as
# it is; 5 % smaller (BENCHMARKS.md, section 9). The whole set takes minutes,
# so each copy is kept under its original's hash, outside the work tree so
# that a fresh clone on this machine finds them, and made once. Palettes stay
# 8 bits a pixel: the browser SDL's own decoder, the fallback when the
# browser's cannot, misreads narrower rows.
pictures="$root/build/run/Images"
optipng_options="-o2 -nb"
cache="${NINEFOLD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ninefold/web-pictures}/${optipng_options//[ -]/}"
mkdir -p "$cache"
(cd "$pictures" && find . -name '*.png' -printf '%P\0' | xargs -0 sha256sum) >"$web/pictures.sum"
pack_picture() {  # hash, picture
    local out="$cache/$1.png"
    rm -f "$out.part"
    optipng -quiet $optipng_options -out "$out.part" "$2" || cp "$2" "$out.part"
    # optipng keeps its output even when it is no smaller.
    [ "$(stat -c %s "$out.part")" -le "$(stat -c %s "$2")" ] || cp "$2" "$out.part"
    mv "$out.part" "$out"
}
export -f pack_picture
export cache optipng_options
while IFS= read -r line; do
    [ -f "$cache/${line:0:64}.png" ] || printf '%s\0%s\0' "${line:0:64}" "$pictures/${line:66}"
done <"$web/pictures.sum" | xargs -0 -r -n 2 -P 2 bash -c 'pack_picture "$0" "$1"'
while IFS= read -r line; do
    install -C -D -m 644 "$cache/${line:0:64}.png" "$data/Images/${line:66}"
done <"$web/pictures.sum"
(cd "$pictures" && find . -type f ! -name '*.png' -printf '%P\0') |
    while IFS= read -r -d '' other; do install -C -D -m 644 "$pictures/$other" "$data/Images/$other"; done
# Proof that no pixel moved: every copy decoded against its original.
cmake --build "$root/build" --target ninefold_samepictures >/dev/null
"$root/build/tests/ninefold_samepictures" "$pictures" "$data/Images"

rm -f "$data/Sound/"*.ogg
for wav in "$root/build/run/Sound/"*.wav; do
    packed="$data/Sound/$(basename "$wav")"
    [ "$packed" -nt "$wav" ] || oggenc -Q -q 6 -o "$packed" "$wav"
done

# The data is packed when the game links: a change in it links again.
(cd "$data" && find Images Sound -type f -print0 | sort -z | xargs -0 sha256sum) >"$data.sum.new"
if cmp -s "$data.sum.new" "$data.sum"; then rm "$data.sum.new"; else mv "$data.sum.new" "$data.sum"; fi

if [ ! -f "$web/game/CMakeCache.txt" ]; then
    emcmake cmake -S "$root" -B "$web/game" -DCMAKE_BUILD_TYPE=Release -DNINEFOLD_TESTS=OFF -DNINEFOLD_BENCH=OFF \
        -DNINEFOLD_WEB_DEPS="$deps" -DNINEFOLD_ASSETS="$data" >/dev/null
fi
cmake --build "$web/game" -j2 --target ninefold ninefold-music

mkdir -p "$site"
cp "$web/game/ninefold.js" "$web/game/ninefold.wasm" "$web/game/ninefold.data" \
   "$web/game/ninefold-music.js" "$web/game/ninefold-music.wasm" "$site/"
cp "$root/engine/platform/web/index.html" "$root/engine/platform/web/ninefold-page.js" \
   "$root/engine/platform/web/music.js" "$site/"
echo "Site: $site ($(du -sh "$site" | cut -f1))"

# What each kind of file weighs in the site: as a plain static server sends
# it, and as a host that compresses would (gzip -9; Brotli at 11, at 9 for
# the data, which 11 takes minutes over for nothing).
print_sizes() {
    bash "$root/scripts/install-packages.sh" brotli
    local kind pattern
    printf '%-34s %6s %12s\n' 'in the data' files bytes
    for kind in "pictures (PNG):Images:*.png" "pictures (BMP):Images:*.bmp" \
                "effects (Ogg, named .wav):Sound:*.wav"; do
        IFS=: read -r kind folder pattern <<<"$kind"
        find "$data/$folder" -type f -name "$pattern" -printf '%s\n' |
            awk -v k="$kind" '{ s += $1; n++ } END { printf "%-34s %6d %12d\n", k, n, s }'
    done
    printf '%-34s %12s %12s %12s\n' 'sent' bytes 'gzip -9' brotli
    local file total=0 gz=0 br=0 size g b
    for file in index.html ninefold-page.js music.js ninefold.js ninefold.wasm ninefold.data \
                ninefold-music.js ninefold-music.wasm; do
        size=$(stat -c %s "$site/$file")
        g=$(gzip -9 -c "$site/$file" | wc -c)
        if [ "$file" = ninefold.data ]; then b=$(brotli -q 9 -c "$site/$file" | wc -c)
        else b=$(brotli -q 11 -c "$site/$file" | wc -c); fi
        printf '%-34s %12d %12d %12d\n' "$file" "$size" "$g" "$b"
        total=$((total + size)); gz=$((gz + g)); br=$((br + b))
    done
    printf '%-34s %12d %12d %12d\n' 'transferred' "$total" "$gz" "$br"
}

if [ "${1:-}" = sizes ]; then
    print_sizes
    exit 0
fi

if [ "${1:-}" = test ] || [ "${1:-}" = bench ]; then
    bash "$root/scripts/install-packages.sh" chromium nodejs
    if [ "$1" = test ]; then
        cmake --build "$root/build" --target ninefold_rendertrack >/dev/null
        mkdir -p "$web/reference"
        "$root/build/tests/ninefold_rendertrack" Sound/Adios.ogg "$web/reference/Adios.wav"
        exec node "$root/tests/web/play.js" "$site"
    fi
    print_sizes
    exec node "$root/tests/web/bench.js" "$site"
fi

# The same replay played by both builds shows the same frames: the desktop
# writes every Nth frame headless, the page writes the same ones while the
# run plays as fast as it goes, and ninefold_sameframes compares them.
if [ "${1:-}" = parity ]; then
    bash "$root/scripts/install-packages.sh" chromium nodejs
    cmake --build "$root/build" --target ninefold ninefold_recordruns ninefold_sameframes >/dev/null
    out="$web/parity"
    # Every frame of a replay is drawn whole, so the frames written are the
    # same when only the two up to each are drawn (the first run of this
    # check drew them all on the desktop and compared): twenty times less work
    # in the browser, whose canvas draws about a hundred frames a second.
    every=300 drawn=2
    rm -rf "$out"
    mkdir -p "$out"
    cd "$root/build/run"
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    ../tests/ninefold_recordruns "$out/runs"
    # The desktop's frames while the browser makes its own: two cores.
    ../ninefold --replay "$out/runs/arcade.nfr" --frames-to "$out/desktop" --frames-every $every \
        --frames-drawn $drawn >"$out/desktop.log" 2>&1 &
    desktop=$!
    status=0
    node "$root/tests/web/same_frames.js" "$site" "$out/runs" "$out/browser" $every $drawn || status=1
    if wait $desktop; then
        sed 's/^/# desktop: /' "$out/desktop.log"
    else
        echo "not ok - the desktop did not write its frames:"
        cat "$out/desktop.log"
        exit 1
    fi
    "$root/build/tests/ninefold_sameframes" "$out/desktop" "$out/browser" || status=1
    # Kept to look at when they differ; 300 MB otherwise.
    [ $status -ne 0 ] || rm -rf "$out/desktop" "$out/browser"
    exit $status
fi

if [ "${1:-}" = serve ]; then
    port="${NINEFOLD_WEB_PORT:-8640}"
    echo "Serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
