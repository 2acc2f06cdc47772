// Records a real run of stage 1, flown by the tests' autopilot under a virtual
// clock, and writes it with the hostile edits the board must catch: the
// board's tests submit these to the game's own verifier. Run it from a folder
// holding the game's pictures and sounds.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "engine/Settings.h"
#include "replay/Replay.h"

namespace {

// Where each op of the reads starts, with its op byte.
struct Op {
    std::size_t at;
    Uint8 code;
};
std::vector<Op> opsOf(const Replay& replay) {
    std::vector<Op> ops;
    for (std::size_t at = 0; at < replay.reads.size(); ++at) {
        const Uint8 code = replay.reads[at];
        ops.push_back({at, code});
        if (code == ReplayOp::tickStep) {
            while (at + 1 < replay.reads.size() && (replay.reads[++at] & 0x80)) {
            }
        } else if (code == ReplayOp::newKeys) {
            at += 2;
        } else if (code == ReplayOp::event) {
            at += 1;
        } else if (code == ReplayOp::checkpoint) {
            at += 4;
        }
    }
    return ops;
}

bool write(const std::string& folder, const std::string& name, const Replay& replay) {
    const std::vector<Uint8> bytes = encodeReplay(replay);
    FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!file) return false;
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && whole;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: board-recorded-runs FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
    if (!screen) return 1;
    const Replay honest = recordStageOneByAutopilot(screen);
    SDL_Quit();
    const std::vector<Op> ops = opsOf(honest);

    // The first held-keys change after frame 600 made to hold left instead.
    Replay input = honest;
    int frames = 0;
    for (const Op& op : ops) {
        if (op.code == ReplayOp::frame) ++frames;
        if (frames > 600 && op.code == ReplayOp::newKeys) {
            input.reads[op.at + 1] ^= 1 << static_cast<int>(Action::Left);
            break;
        }
    }
    Replay checkpoint = honest;
    for (const Op& op : ops)
        if (op.code == ReplayOp::checkpoint) {
            checkpoint.reads[op.at + 2] ^= 0x5a;
            break;
        }
    Replay score = honest;
    score.endScore += 1000;
    Replay version = honest;
    version.gameVersion = "0.9.0";
    Replay practice = honest;
    practice.mode = Replay::Practice;

    const bool written = write(folder, "honest.nfr", honest) && write(folder, "changed-input.nfr", input) &&
                         write(folder, "changed-checkpoint.nfr", checkpoint) &&
                         write(folder, "edited-score.nfr", score) && write(folder, "other-version.nfr", version) &&
                         write(folder, "practice.nfr", practice);
    if (!written) {
        std::perror(folder.c_str());
        return 1;
    }
    std::printf("%d %d\n", honest.endScore, static_cast<int>(honest.frames));
    return 0;
}
