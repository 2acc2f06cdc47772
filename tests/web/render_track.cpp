// Renders one music track as the browser build's music worker makes it,
// here natively, so the browser test can hold the two side by side.
// Usage: ninefold_rendertrack Sound/Adios.ogg OUT.wav
#include <cstdio>
#include <string>
#include <vector>

#include "kit/Wav.h"
#include "sound/Music.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TRACK OUT.wav\n", argv[0]);
        return 2;
    }
    for (const auto& [path, song] : musicTracks()) {
        if (path != argv[1]) continue;
        const std::vector<unsigned char> bytes = wavBytes(synth::renderSong(song));
        std::FILE* out = std::fopen(argv[2], "wb");
        const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (!out || std::fclose(out) != 0 || !written) {
            std::fprintf(stderr, "Cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "No track %s\n", argv[1]);
    return 1;
}
