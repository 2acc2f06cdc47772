/*
 * Turns replays into bytes and back. encodeReplay compresses the reads with zlib at best
 * compression. It then writes a little-endian header through Writer, holding the run's start, its
 * end, and the reads' unpacked size, CRC-32 and packed size, and appends the packed bytes after
 * it. On the way back, readReplayHeader parses and checks the header through Reader. decodeReplay
 * checks that the packed data exactly fills the rest of the buffer, unpacks it, and compares size
 * and CRC; loadReplay first reads the file under a size cap. Fields that later formats added are
 * written and read only for formats that have them.
 */
#include "replay/Replay.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/SafeFile.h"

namespace {

// The eight bytes every replay begins with; readReplayHeader rejects any buffer that does not
// start with them.
const char magic[8] = {'N', 'I', 'N', 'E', 'F', 'R', 'E', 'P'};
// Version strings are cut to this length when written, and a stored length above it marks the
// header as corrupted.
const std::size_t maxVersionLength = 40;

class Writer {
public:
    std::vector<Uint8> bytes;
    void u8(unsigned value) { bytes.push_back(static_cast<Uint8>(value)); }
    void u32(Uint32 value) {
        // Least significant byte first: 0x12345678 is written as 78 56 34 12.
        for (int i = 0; i < 4; ++i) u8((value >> (8 * i)) & 0xff);
    }
    void i64(std::int64_t value) {
        // Written as its two's complement bits, low word first, so a negative date comes back
        // unchanged through Reader::i64.
        const std::uint64_t bits = static_cast<std::uint64_t>(value);
        u32(static_cast<Uint32>(bits));
        u32(static_cast<Uint32>(bits >> 32));
    }
};

// Reads little-endian values from a bounded buffer. After the first read that would pass the end,
// ok stays false, and every later read returns 0 or nullptr without moving. Callers can therefore
// read a whole run of fields and check ok once.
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
        // Written as length > size - at rather than at + length > size, so a huge length cannot
        // wrap around; at never exceeds size, so the subtraction cannot wrap either.
        if (!ok || length > size - at) return ok = false;
        at += length;
        return true;
    }
    const Uint8* bytes;
    std::size_t size;
    std::size_t at = 0;
};

}  // namespace

std::vector<Uint8> encodeReplayHeader(const Replay& replay, Uint32 readsSize, Uint32 readsCrc, Uint32 packedSize) {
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
    // The random generator's state words, then its front index, so playback starts from the same
    // sequence.
    for (Uint32 word : replay.random.words) out.u32(word);
    out.u8(replay.random.front);
    // Format 3 adds fromBoss and heldWeapon, format 4 the ticket and pausedMs. readReplayHeader
    // reads them under the same conditions, so the two must change together.
    if (replay.format >= 3) {
        out.u8(replay.fromBoss);
        out.u8(static_cast<unsigned>(replay.heldWeapon));
    }
    out.u8(static_cast<unsigned>(replay.endStage));
    out.u8(static_cast<unsigned>(replay.endResult));
    out.u32(static_cast<Uint32>(replay.endScore));
    out.u32(replay.frames);
    if (replay.format >= 4) {
        const std::string ticket = replay.ticket.substr(0, maxTicketLength);
        out.u8(static_cast<unsigned>(ticket.size()));
        for (char c : ticket) out.u8(static_cast<Uint8>(c));
        out.u32(replay.pausedMs);
    }
    // Always the last three words of the header, so decoding knows how many bytes to expect after
    // it.
    out.u32(readsSize);
    out.u32(readsCrc);
    out.u32(packedSize);
    return out.bytes;
}

std::vector<Uint8> encodeReplay(const Replay& replay) {
    // compressBound is the most compress2 can need, so the buffer is sized once and then shrunk to
    // the packed length it reports.
    uLongf packedSize = compressBound(static_cast<uLong>(replay.reads.size()));
    std::vector<Uint8> packed(packedSize);
    compress2(packed.data(), &packedSize, replay.reads.data(), static_cast<uLong>(replay.reads.size()),
              Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    std::vector<Uint8> bytes = encodeReplayHeader(
        replay, static_cast<Uint32>(replay.reads.size()),
        static_cast<Uint32>(crc32(0L, replay.reads.data(), static_cast<uInt>(replay.reads.size()))),
        static_cast<Uint32>(packed.size()));
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    return bytes;
}

bool readReplayHeader(const Uint8* bytes, std::size_t size, const std::string& gameVersion,
                      ReplayHeader& header, std::string& reason) {
    Reader in(bytes, size);
    const Uint8* start = in.span(sizeof magic);
    if (!start || std::memcmp(start, magic, sizeof magic) != 0) {
        // A buffer shorter than the magic also ends here, because span returns null for it.
        reason = size == 0 ? "the file is empty" : "not a Ninefold replay";
        return false;
    }
    const unsigned format = in.u8();
    // When the byte was missing, ok is false and the check is skipped; such short buffers reach
    // the single cut-short check further down.
    if (in.ok && (format < Replay::oldestFormatVersion || format > Replay::formatVersion)) {
        reason = "replay format " + std::to_string(format) + " is not one this game reads";
        return false;
    }
    const unsigned versionLength = in.u8();
    if (in.ok && versionLength > maxVersionLength) {
        reason = "the header is corrupted";
        return false;
    }
    // A length of 0 gives a non-null, empty span. If the buffer runs out, span is null and the
    // version stays empty until the cut-short check rejects the header.
    const Uint8* version = in.span(versionLength);
    ReplayHeader result;
    Replay& run = result.run;
    run.format = static_cast<int>(format);
    if (version) run.gameVersion.assign(reinterpret_cast<const char*>(version), versionLength);
    run.date = in.i64();
    const unsigned mode = in.u8();
    run.startStage = static_cast<int>(in.u8());
    run.lives = static_cast<int>(in.u32());
    run.score = static_cast<int>(in.u32());
    const unsigned unlimited = in.u8();
    for (Uint32& word : run.random.words) word = in.u32();
    run.random.front = static_cast<Uint8>(in.u8());
    // Formats 1 and 2 have no such bytes, so both default to 0, a start as designed.
    const unsigned fromBoss = format >= 3 ? in.u8() : 0;
    const unsigned heldWeapon = format >= 3 ? in.u8() : 0;
    run.endStage = static_cast<int>(in.u8());
    run.endResult = static_cast<int>(in.u8());
    run.endScore = static_cast<int>(in.u32());
    run.frames = in.u32();
    if (format >= 4) {
        const unsigned ticketLength = in.u8();
        // A length above maxTicketLength gives no span while ok stays true, which is reported as
        // corruption. A buffer too short clears ok instead and falls through to the cut-short
        // check.
        const Uint8* ticket = in.ok && ticketLength <= maxTicketLength ? in.span(ticketLength) : nullptr;
        if (in.ok && !ticket) {
            reason = "the header is corrupted";
            return false;
        }
        if (ticket) run.ticket.assign(reinterpret_cast<const char*>(ticket), ticketLength);
        run.pausedMs = in.u32();
    }
    result.readsSize = in.u32();
    result.readsCrc = in.u32();
    result.packedSize = in.u32();
    if (!in.ok) {
        reason = "the file is cut short";
        return false;
    }
    // The bytes consumed so far: the header's own length, which is where the packed recording
    // starts.
    result.size = size - in.left();
    // Only printable ASCII, from space to tilde, is accepted in the version and the ticket.
    for (char c : run.gameVersion + run.ticket) {
        // Printed in the reason, which must stay one line of text.
        if (c < ' ' || c > '~') {
            reason = "the header is corrupted";
            return false;
        }
    }
    // An empty gameVersion accepts a recording from any version.
    if (!gameVersion.empty() && run.gameVersion != gameVersion) {
        reason = "it was recorded by ninefold " + run.gameVersion + ", this is " + gameVersion;
        return false;
    }
    // Arcade runs must start on stage 1; stage select and practice may start on any stage, which
    // the range check below keeps within 1 to 9.
    const bool modeFits = mode == Replay::Arcade ? run.startStage == 1 : mode <= Replay::Practice;
    // Values are read raw and checked here before they are cast. fromBoss and heldWeapon may be
    // non-zero only in practice, and the end stage may not come before the start.
    if (mode > Replay::Practice || !modeFits || run.startStage < 1 || run.startStage > 9 ||
        run.endStage < run.startStage || run.endStage > 9 || run.endResult > 2 || unlimited > 1 || run.lives < 1 ||
        run.score < 0 || run.endScore < 0 || run.random.front >= RandomGenerator::stateWords || fromBoss > 1 ||
        heldWeapon > 3 || ((fromBoss != 0 || heldWeapon != 0) && mode != Replay::Practice)) {
        reason = "the header is corrupted";
        return false;
    }
    run.mode = static_cast<Replay::Mode>(mode);
    run.unlimitedLives = unlimited == 1;
    run.fromBoss = fromBoss == 1;
    run.heldWeapon = static_cast<int>(heldWeapon);
    // header is assigned only on success, so a failed read leaves the caller's value as it was.
    header = std::move(result);
    return true;
}

bool decodeReplay(const Uint8* bytes, std::size_t size, const std::string& gameVersion, Replay& replay,
                  std::string& reason) {
    // Checked before any parsing, so the same cap holds for buffers that do not come through
    // loadReplay.
    if (size > maxReplayFileBytes) {
        reason = "the file is too large to be a replay";
        return false;
    }
    ReplayHeader header;
    if (!readReplayHeader(bytes, size, gameVersion, header, reason)) return false;
    // size - header.size is what follows the header. The packed recording must fill exactly that:
    // too little is cut short, too much is extra data.
    if (header.packedSize > size - header.size) {
        reason = "the file is cut short";
        return false;
    }
    if (header.packedSize < size - header.size) {
        reason = "there is data after the end of the recording";
        return false;
    }
    // The unpacked size comes from the file, so it is capped before the buffer is allocated for
    // it.
    if (header.readsSize > maxReplayReadBytes) {
        reason = "the recording is too long";
        return false;
    }
    Replay result = std::move(header.run);
    result.reads.resize(header.readsSize);
    uLongf unpackedSize = header.readsSize;
    const Uint8* packed = bytes + header.size;
    // An empty recording is treated as corrupt without calling uncompress.
    const int status = header.readsSize == 0
                           ? Z_DATA_ERROR
                           : uncompress(result.reads.data(), &unpackedSize, packed, header.packedSize);
    // uncompress must fill exactly readsSize bytes, and they must match the stored CRC.
    if (status != Z_OK || unpackedSize != header.readsSize ||
        crc32(0L, result.reads.data(), static_cast<uInt>(header.readsSize)) != header.readsCrc) {
        reason = "the recording is corrupted";
        return false;
    }
    // replay is assigned only on success, so a failed decode leaves it untouched.
    replay = std::move(result);
    return true;
}

bool loadReplay(const std::string& path, const std::string& gameVersion, Replay& replay, std::string& reason) {
    std::string bytes;
    const FileRead read = readRegularFile(path, maxReplayFileBytes, bytes);
    if (read.outcome != FileRead::Read) {
        // A file over the cap, which the reader reports as EFBIG, gets the same wording as the
        // check in decodeReplay; any other failure passes on the reader's own reason.
        reason = read.error == EFBIG ? "the file is too large to be a replay" : read.reason;
        return false;
    }
    return decodeReplay(reinterpret_cast<const Uint8*>(bytes.data()), bytes.size(), gameVersion, replay, reason);
}
