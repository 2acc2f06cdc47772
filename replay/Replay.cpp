#include "replay/Replay.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/SafeFile.h"

namespace {

const char magic[8] = {'N', 'I', 'N', 'E', 'F', 'R', 'E', 'P'};
const std::size_t maxVersionLength = 40;

class Writer {
public:
    std::vector<Uint8> bytes;
    void u8(unsigned value) { bytes.push_back(static_cast<Uint8>(value)); }
    void u32(Uint32 value) {
        for (int i = 0; i < 4; ++i) u8((value >> (8 * i)) & 0xff);
    }
    void i64(std::int64_t value) {
        const std::uint64_t bits = static_cast<std::uint64_t>(value);
        u32(static_cast<Uint32>(bits));
        u32(static_cast<Uint32>(bits >> 32));
    }
};

class Reader {
public:
    Reader(const Uint8* bytes, std::size_t size) : bytes(bytes), size(size) {}
    bool ok = true;
    std::size_t left() const { return size - at; }
    unsigned u8() { return take(1) ? bytes[at - 1] : 0; }
    Uint32 u32() {
        if (!take(4)) return 0;
        const Uint8* p = bytes + at - 4;
        return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
    }
    std::int64_t i64() {
        const std::uint64_t low = u32();
        const std::uint64_t high = u32();
        return static_cast<std::int64_t>(low | high << 32);
    }
    const Uint8* span(std::size_t length) { return take(length) ? bytes + at - length : nullptr; }

private:
    bool take(std::size_t length) {
        if (!ok || length > size - at) return ok = false;
        at += length;
        return true;
    }
    const Uint8* bytes;
    std::size_t size;
    std::size_t at = 0;
};

}  // namespace

std::vector<Uint8> encodeReplay(const Replay& replay) {
    Writer out;
    for (char c : magic) out.u8(static_cast<Uint8>(c));
    out.u8(static_cast<unsigned>(replay.format));
    const std::string version = replay.gameVersion.substr(0, maxVersionLength);
    out.u8(static_cast<unsigned>(version.size()));
    for (char c : version) out.u8(static_cast<Uint8>(c));
    out.i64(replay.date);
    out.u8(replay.mode);
    out.u8(static_cast<unsigned>(replay.startStage));
    out.u32(static_cast<Uint32>(replay.lives));
    out.u32(static_cast<Uint32>(replay.score));
    out.u8(replay.unlimitedLives);
    for (Uint32 word : replay.random.words) out.u32(word);
    out.u8(replay.random.front);
    if (replay.format >= 3) {
        out.u8(replay.fromBoss);
        out.u8(static_cast<unsigned>(replay.heldWeapon));
    }
    out.u8(static_cast<unsigned>(replay.endStage));
    out.u8(static_cast<unsigned>(replay.endResult));
    out.u32(static_cast<Uint32>(replay.endScore));
    out.u32(replay.frames);

    uLongf packedSize = compressBound(static_cast<uLong>(replay.reads.size()));
    std::vector<Uint8> packed(packedSize);
    compress2(packed.data(), &packedSize, replay.reads.data(), static_cast<uLong>(replay.reads.size()),
              Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    out.u32(static_cast<Uint32>(replay.reads.size()));
    out.u32(static_cast<Uint32>(crc32(0L, replay.reads.data(), static_cast<uInt>(replay.reads.size()))));
    out.u32(static_cast<Uint32>(packed.size()));
    out.bytes.insert(out.bytes.end(), packed.begin(), packed.end());
    return out.bytes;
}

bool decodeReplay(const Uint8* bytes, std::size_t size, const std::string& gameVersion, Replay& replay,
                  std::string& reason) {
    if (size > maxReplayFileBytes) {
        reason = "the file is too large to be a replay";
        return false;
    }
    Reader in(bytes, size);
    const Uint8* start = in.span(sizeof magic);
    if (!start || std::memcmp(start, magic, sizeof magic) != 0) {
        reason = size == 0 ? "the file is empty" : "not a Ninefold replay";
        return false;
    }
    const unsigned format = in.u8();
    if (in.ok && (format < Replay::oldestFormatVersion || format > Replay::formatVersion)) {
        reason = "replay format " + std::to_string(format) + " is not one this game reads";
        return false;
    }
    const unsigned versionLength = in.u8();
    if (in.ok && versionLength > maxVersionLength) {
        reason = "the header is corrupted";
        return false;
    }
    const Uint8* version = in.span(versionLength);
    Replay result;
    result.format = static_cast<int>(format);
    if (version) result.gameVersion.assign(reinterpret_cast<const char*>(version), versionLength);
    result.date = in.i64();
    const unsigned mode = in.u8();
    result.startStage = static_cast<int>(in.u8());
    result.lives = static_cast<int>(in.u32());
    result.score = static_cast<int>(in.u32());
    const unsigned unlimited = in.u8();
    for (Uint32& word : result.random.words) word = in.u32();
    result.random.front = static_cast<Uint8>(in.u8());
    const unsigned fromBoss = format >= 3 ? in.u8() : 0;
    const unsigned heldWeapon = format >= 3 ? in.u8() : 0;
    result.endStage = static_cast<int>(in.u8());
    result.endResult = static_cast<int>(in.u8());
    result.endScore = static_cast<int>(in.u32());
    result.frames = in.u32();
    const Uint32 readsSize = in.u32();
    const Uint32 readsCrc = in.u32();
    const Uint32 packedSize = in.u32();
    if (!in.ok) {
        reason = "the file is cut short";
        return false;
    }
    for (char c : result.gameVersion) {
        // Printed in the reason, which must stay one line of text.
        if (c < ' ' || c > '~') {
            reason = "the header is corrupted";
            return false;
        }
    }
    if (result.gameVersion != gameVersion) {
        reason = "it was recorded by ninefold " + result.gameVersion + ", this is " + gameVersion;
        return false;
    }
    const bool modeFits = mode == Replay::Arcade ? result.startStage == 1 : mode <= Replay::Practice;
    if (mode > Replay::Practice || !modeFits || result.startStage < 1 || result.startStage > 9 ||
        result.endStage < result.startStage || result.endStage > 9 || result.endResult > 2 || unlimited > 1 ||
        result.lives < 1 || result.score < 0 || result.endScore < 0 ||
        result.random.front >= RandomGenerator::stateWords || fromBoss > 1 || heldWeapon > 3 ||
        ((fromBoss != 0 || heldWeapon != 0) && mode != Replay::Practice)) {
        reason = "the header is corrupted";
        return false;
    }
    result.mode = static_cast<Replay::Mode>(mode);
    result.unlimitedLives = unlimited == 1;
    result.fromBoss = fromBoss == 1;
    result.heldWeapon = static_cast<int>(heldWeapon);
    const Uint8* packed = in.span(packedSize);
    if (!packed) {
        reason = "the file is cut short";
        return false;
    }
    if (in.left() != 0) {
        reason = "there is data after the end of the recording";
        return false;
    }
    if (readsSize > maxReplayReadBytes) {
        reason = "the recording is too long";
        return false;
    }
    result.reads.resize(readsSize);
    uLongf unpackedSize = readsSize;
    const int status = readsSize == 0 ? Z_DATA_ERROR
                                      : uncompress(result.reads.data(), &unpackedSize, packed, packedSize);
    if (status != Z_OK || unpackedSize != readsSize ||
        crc32(0L, result.reads.data(), static_cast<uInt>(readsSize)) != readsCrc) {
        reason = "the recording is corrupted";
        return false;
    }
    replay = std::move(result);
    return true;
}

bool loadReplay(const std::string& path, const std::string& gameVersion, Replay& replay, std::string& reason) {
    std::string bytes;
    const FileRead read = readRegularFile(path, maxReplayFileBytes, bytes);
    if (read.outcome != FileRead::Read) {
        reason = read.error == EFBIG ? "the file is too large to be a replay" : read.reason;
        return false;
    }
    return decodeReplay(reinterpret_cast<const Uint8*>(bytes.data()), bytes.size(), gameVersion, replay, reason);
}
