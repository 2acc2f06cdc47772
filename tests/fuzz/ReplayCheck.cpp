/*
 * Runs one fuzz input through the replay loader twice: once with the game version the bytes claim,
 * once with a fixed other version. Each decode must either refuse with a one-line reason and leave
 * the given replay untouched, or accept a header within range that survives an encode and decode
 * round trip. sameReplays compares every header field, the generator state and the reads, and
 * names the first difference. An empty result means no fault was found.
 */
#include "tests/fuzz/ReplayCheck.h"

#include <cstring>
#include <vector>

#include "replay/Replay.h"

namespace {

// Offset of the byte giving the claimed version's length; the version text starts right after it.
const std::size_t versionLengthAt = 9;

std::string sameReplays(const Replay& a, const Replay& b) {
    if (a.gameVersion != b.gameVersion || a.date != b.date || a.mode != b.mode || a.startStage != b.startStage ||
        a.format != b.format || a.lives != b.lives || a.score != b.score || a.unlimitedLives != b.unlimitedLives ||
        a.endStage != b.endStage || a.endResult != b.endResult || a.endScore != b.endScore || a.frames != b.frames ||
        a.fromBoss != b.fromBoss || a.heldWeapon != b.heldWeapon)
        return "the header read back differs";
    if (std::memcmp(a.random.words, b.random.words, sizeof a.random.words) != 0 || a.random.front != b.random.front)
        return "the generator's state read back differs";
    if (a.reads != b.reads) return "the reads read back differ";
    return "";
}

}  // namespace

std::string checkReplayInput(const uint8_t* data, size_t size) {
    std::string claimed;
    // With data[9] = 5, the input needs at least 15 bytes and the version text is bytes 10 to 14;
    // shorter inputs leave claimed empty.
    if (size > versionLengthAt && versionLengthAt + 1 + data[versionLengthAt] <= size)
        claimed.assign(reinterpret_cast<const char*>(data) + versionLengthAt + 1, data[versionLengthAt]);
    for (const std::string& version : {claimed, std::string("0.0.0")}) {
        Replay replay;
        // A marker value: a refusal must leave it, so any write to the replay on a failing path
        // shows.
        replay.frames = 4321;
        std::string reason;
        if (!decodeReplay(data, size, version, replay, reason)) {
            if (reason.empty() || reason.find('\n') != std::string::npos) return "a refusal without a one-line reason";
            if (replay.frames != 4321) return "a refused file changed the replay";
            continue;
        }
        // Stages within 1 to 9 and in order, result 0 to 2, at least one life, the generator's
        // index inside its word array, and reads within the size bound.
        if (replay.startStage < 1 || replay.endStage < replay.startStage || replay.endStage > 9 ||
            replay.endResult < 0 || replay.endResult > 2 || replay.lives < 1 ||
            replay.random.front >= RandomGenerator::stateWords || replay.reads.size() > maxReplayReadBytes)
            return "a header out of range was accepted";
        // The re-encoded bytes must decode under the same version to an equal replay.
        const std::vector<Uint8> again = encodeReplay(replay);
        Replay second;
        if (!decodeReplay(again.data(), again.size(), version, second, reason))
            return "what was read does not read back: " + reason;
        const std::string difference = sameReplays(replay, second);
        if (!difference.empty()) return difference;
    }
    return "";
}
