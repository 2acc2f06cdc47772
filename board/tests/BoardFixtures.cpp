// Writes the runs the board's tests submit into a folder: honest runs and
// the hostile table, each a replay with a verdict planted for the stand-in
// verifier (see StandInVerifier.cpp).
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Version.h"
#include "board/Ticket.h"
#include "replay/Replay.h"
#include "replay/RunDigest.h"

namespace {

// Builds a replay whose claim (mode, start stage, score, frames) is set apart from its planted
// verdict, so a fixture can claim one score while its verdict states another. The start stage
// doubles as the end stage, and gameVersion is this build's unless a caller overwrites it.
Replay plantedRun(const std::string& verdict, int mode, int startStage, int claimedScore, Uint32 frames,
                  int variant = 0) {
    Replay replay;
    replay.gameVersion = gameVersion();
    replay.date = 1797120000;
    replay.mode = static_cast<Replay::Mode>(mode);
    replay.startStage = startStage;
    replay.endStage = startStage;
    replay.endScore = claimedScore;
    replay.frames = frames;
    // The verdict goes first in the reads, as one newline-ended text line ahead of every op.
    const std::string reads = "fake-verdict " + verdict + "\n";
    replay.reads.assign(reads.begin(), reads.end());
    // The verdict and the variant held as keys, so that each is a run of its own.
    for (char c : verdict + std::to_string(variant))
        replay.reads.insert(replay.reads.end(), {ReplayOp::newKeys, Uint8(c), 0});
    // A stage's worth of reads, as a real recording has them.
    for (Uint32 frame = 0; frame < frames; ++frame) {
        // Frame 0 and every 97th frame after it record new keys, the two bytes frame % 7 and 0.
        // The rest repeat the held keys, so a 9000-frame stage holds 93 key changes.
        replay.reads.push_back(13);
        replay.reads.push_back(frame % 97 == 0 ? ReplayOp::newKeys : ReplayOp::sameKeys);
        if (frame % 97 == 0) replay.reads.insert(replay.reads.end(), {Uint8(frame % 7), 0});
        replay.reads.push_back(ReplayOp::noEvent);
        replay.reads.push_back(ReplayOp::frame);
    }
    return replay;
}

// Writes the bytes to folder/name in binary mode. It returns false if the file cannot be opened,
// if fewer bytes than asked are written, or if closing fails. Once the file is open, it is closed
// in every case.
bool write(const std::string& folder, const std::string& name, const std::vector<Uint8>& bytes) {
    const std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// The replay's header with its packed reads swapped for `packed`, which
// says it unpacks to `readsSize` bytes.
std::vector<Uint8> withPacked(const Replay& replay, const std::vector<Uint8>& packed, Uint32 readsSize) {
    // The header states readsSize as the unpacked length and the stream's own size as the packed
    // length, so the two can be made to disagree. The stream follows the header directly.
    std::vector<Uint8> bytes = encodeReplayHeader(replay, readsSize, 0, static_cast<Uint32>(packed.size()));
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    return bytes;
}

// Compresses size zero bytes at zlib's strongest level into a buffer of compressBound's worst-case
// size, then trims it to the length compress2 reports. 60 MB of zeros packs into a tiny stream.
std::vector<Uint8> packedZeros(std::size_t size) {
    std::vector<Uint8> zeros(size, 0);
    uLongf packedSize = compressBound(static_cast<uLong>(size));
    std::vector<Uint8> packed(packedSize);
    compress2(packed.data(), &packedSize, zeros.data(), static_cast<uLong>(size), Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    return packed;
}

}  // namespace

// A run played under a ticket: its file, and on standard output its length
// as the board counts it and its digest.
int ticketedRun(char** argv) {
    // From the second argument on, these are FILE, TICKET, SEED, FRAMES, VERDICT, SCORE and
    // PAUSED-MS. The run is mode 0 from stage 1.
    Replay replay = plantedRun(argv[6], 0, 1, std::atoi(argv[7]), static_cast<Uint32>(std::atol(argv[5])));
    replay.ticket = argv[3];
    replay.pausedMs = static_cast<Uint32>(std::atol(argv[8]));
    // The run's random state is that of a generator seeded with SEED, so the run starts from the
    // ticket's seed.
    RandomGenerator seeded;
    seeded.seed(static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
    replay.random = seeded.state();
    const std::string path = argv[2];
    // FILE is split at its last '/' into the folder and name that write takes.
    const std::size_t slash = path.rfind('/');
    if (!write(path.substr(0, slash), path.substr(slash + 1), encodeReplay(replay))) return 1;
    // The length under the default TicketTiming and the digest are what a test needs to end the
    // ticket with values that match this file.
    std::printf("%lld %s\n", static_cast<long long>(runLengthMs(replay, TicketTiming())), runDigest(replay).c_str());
    return 0;
}

int main(int argc, char** argv) {
    // Nine arguments led by "ticketed" make one run. Otherwise exactly one folder argument is
    // needed, and anything else exits with 2.
    if (argc == 9 && std::string(argv[1]) == "ticketed") return ticketedRun(argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: board-fixtures FOLDER\n"
                             "       board-fixtures ticketed FILE TICKET SEED FRAMES VERDICT SCORE PAUSED-MS\n");
        return 2;
    }
    const std::string folder = argv[1];
    const Uint32 stageFrames = 9000;  // about two minutes, one stage's length
    std::vector<Uint8> flipped = encodeReplay(plantedRun("ok 4000 1", 1, 1, 4000, stageFrames));
    // Toggles one bit twenty bytes from the end after encoding, so the file's bytes no longer
    // match what encodeReplay produced.
    flipped[flipped.size() - 20] ^= 0x10;
    Replay otherVersion = plantedRun("ok 4000 1", 1, 1, 4000, stageFrames);
    otherVersion.gameVersion = "0.9.0";
    // Only this run's header is used; its reads are swapped for packed zeros below.
    const Replay bombHeader = plantedRun("ok 10 1", 1, 1, 10, 100);
    // The chain stops at the first failed write. edited-score claims 99999 against a verdict of
    // 1200, and too-many-frames claims 300000 frames. bomb states its 60 MB unpacked size while
    // bomb-understated says 1000, and the stage2 files differ only in their variant keys.
    const bool written =
        write(folder, "arcade.nfr", encodeReplay(plantedRun("ok 123450 3", 0, 1, 123450, 3 * stageFrames))) &&
        write(folder, "stage2.nfr", encodeReplay(plantedRun("ok 5000 2", 1, 2, 5000, stageFrames))) &&
        write(folder, "stage2-b.nfr", encodeReplay(plantedRun("ok 5000 2", 1, 2, 5000, stageFrames, 1))) &&
        write(folder, "stage2-c.nfr", encodeReplay(plantedRun("ok 5000 2", 1, 2, 5000, stageFrames, 2))) &&
        write(folder, "slow.nfr", encodeReplay(plantedRun("sleep 3 777 4", 1, 4, 777, stageFrames))) &&
        write(folder, "edited-score.nfr", encodeReplay(plantedRun("ok 1200 1", 1, 1, 99999, stageFrames))) &&
        write(folder, "flipped-byte.nfr", flipped) &&
        write(folder, "changed-checkpoint.nfr",
              encodeReplay(plantedRun("diverged 1040 checkpoint score 300, recorded 900", 1, 1, 900, stageFrames))) &&
        write(folder, "other-version.nfr", encodeReplay(otherVersion)) &&
        write(folder, "too-many-frames.nfr", encodeReplay(plantedRun("ok 10 1", 1, 1, 10, 300000))) &&
        write(folder, "bomb.nfr", withPacked(bombHeader, packedZeros(60u << 20), 60u << 20)) &&
        write(folder, "bomb-understated.nfr", withPacked(bombHeader, packedZeros(60u << 20), 1000)) &&
        write(folder, "spin.nfr", encodeReplay(plantedRun("spin", 1, 1, 10, 100))) &&
        write(folder, "crash.nfr", encodeReplay(plantedRun("crash", 1, 1, 10, 100))) &&
        write(folder, "eat.nfr", encodeReplay(plantedRun("eat", 1, 1, 10, 100)));
    if (!written) {
        // perror reports the errno left by whichever fopen, fwrite or fclose failed.
        std::perror(folder.c_str());
        return 1;
    }
    return 0;
}
