// The game's music made where it plays: the browser build's music worker
// runs the generator's own synthesiser on each track's score, so the page
// downloads a few hundred kilobytes of program instead of 18 MB of Ogg.
// Each track comes out as the WAV file the generator would write of it.
#include <emscripten/emscripten.h>

#include <vector>

#include "kit/Wav.h"
#include "sound/Music.h"

namespace {

const MusicTracks& tracks() {
    static const MusicTracks all = musicTracks();
    return all;
}

std::vector<unsigned char> rendered;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int ninefold_trackCount() { return static_cast<int>(tracks().size()); }

// The path the game loads track `index` from, e.g. "Sound/Menu.ogg".
EMSCRIPTEN_KEEPALIVE const char* ninefold_trackPath(int index) { return tracks()[index].first.c_str(); }

// How long track `index` plays before it ends or loops, in seconds, without
// rendering it: a stage track's ringing tail is not counted.
EMSCRIPTEN_KEEPALIVE double ninefold_trackSeconds(int index) {
    return static_cast<double>(synth::songFrames(tracks()[index].second)) / synth::kRate;
}

// Renders track `index` into a WAV file's bytes, kept until the next call;
// returns their number.
EMSCRIPTEN_KEEPALIVE int ninefold_renderTrack(int index) {
    std::vector<unsigned char>().swap(rendered);
    rendered = wavBytes(synth::renderSong(tracks()[index].second));
    return static_cast<int>(rendered.size());
}

EMSCRIPTEN_KEEPALIVE const unsigned char* ninefold_renderedBytes() { return rendered.data(); }

}  // extern "C"
