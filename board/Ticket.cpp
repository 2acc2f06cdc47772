/*
 * Issues and checks run tickets. signedTicket joins id, issue time and seed with dots and appends
 * an HMAC-SHA256 that also covers the player's name and token hash. parseTicket splits the text
 * and range-checks its four fields, and ticketHolds recomputes the MAC and compares it in constant
 * time. ticketProblem holds a parsed ticket against the board's stored record and the uploaded
 * replay: the same player, a genuine MAC, unused, ended with this run's digest, a replay seeded
 * from the ticket's seed, and a board-clock duration within tolerance of runLengthMs, which walks
 * the replay's read stream.
 */
#include "board/Ticket.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Two lowercase digits per byte, so count bytes give 2 * count characters.
std::string hex(const unsigned char* bytes, unsigned count) {
    std::string text;
    char pair[3];
    for (unsigned i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

std::string ticketBody(const std::string& id, std::int64_t issuedMs, std::uint32_t seed) {
    // Example: id "ID", issuedMs 5000 and seed 77 give "ID.5000.77".
    return id + "." + std::to_string(issuedMs) + "." + std::to_string(seed);
}

std::string macOf(const std::string& secret, const std::string& body, const std::string& name,
                  const std::string& tokenHash) {
    // The name and hash end in fields a name cannot fake: a name has no newline.
    const std::string signedText = body + "\n" + name + "\n" + tokenHash;
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    // A SHA-256 HMAC is 32 bytes, so macOf returns 64 hex digits, the length parseTicket demands
    // of the MAC field.
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(signedText.data()), signedText.size(), mac, &length);
    return hex(mac, length);
}

// Only lowercase hex passes, matching what hex() writes, so an uppercase MAC is refused.
bool hexDigits(const std::string& text, std::size_t count) {
    if (text.size() != count) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool decimal(const std::string& text, unsigned long long high, unsigned long long& value) {
    // At most 19 digits keeps the number within unsigned long long before strtoull, so the bound
    // check that follows sees its true value.
    if (text.empty() || text.size() > 19) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return value <= high;
}

std::string seconds(std::int64_t ms) {
    char text[32];
    // Example: 12345 ms prints as "12.3 s".
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms) / 1000.0);
    return text;
}

}  // namespace

std::string signedTicket(const std::string& secret, const std::string& id, std::int64_t issuedMs, std::uint32_t seed,
                         const std::string& name, const std::string& tokenHash) {
    const std::string body = ticketBody(id, issuedMs, seed);
    // The result has four dot-separated fields: ID.ISSUED.SEED.MAC.
    return body + "." + macOf(secret, body, name, tokenHash);
}

bool parseTicket(const std::string& text, TicketText& ticket) {
    std::string parts[4];
    std::size_t from = 0;
    // The first three fields end at a dot and the fourth runs to the end of text, so any further
    // dot lands inside the MAC field and fails its hex check.
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = i < 3 ? text.find('.', from) : text.size();
        if (dot == std::string::npos) return false;
        parts[i] = text.substr(from, dot - from);
        from = dot + 1;
    }
    unsigned long long issued = 0, seed = 0;
    // Issue time is held to at most 2^52 and the seed to 32 bits before the casts below, so the
    // casts keep the value.
    if (!hexDigits(parts[0], 32) || !decimal(parts[1], 1ull << 52, issued) || !decimal(parts[2], 0xffffffffull, seed) ||
        !hexDigits(parts[3], 64))
        return false;
    ticket.id = parts[0];
    ticket.issuedMs = static_cast<std::int64_t>(issued);
    ticket.seed = static_cast<std::uint32_t>(seed);
    ticket.mac = parts[3];
    return true;
}

bool ticketHolds(const std::string& secret, const TicketText& ticket, const std::string& name,
                 const std::string& tokenHash) {
    const std::string expected = macOf(secret, ticketBody(ticket.id, ticket.issuedMs, ticket.seed), name, tokenHash);
    // Sizes are compared first because CRYPTO_memcmp needs equal lengths; once parseTicket has
    // accepted the ticket, both are 64 hex digits.
    return expected.size() == ticket.mac.size() &&
           CRYPTO_memcmp(expected.data(), ticket.mac.data(), expected.size()) == 0;
}

std::string randomHex(int count) {
    unsigned char bytes[64];
    // More than the 64-byte buffer, or a RAND_bytes failure, gives an empty string, which
    // loadSecret takes as failure.
    if (count > 64 || RAND_bytes(bytes, count) != 1) return "";
    return hex(bytes, static_cast<unsigned>(count));
}

std::int64_t runLengthMs(const Replay& replay, const TicketTiming& timing) {
    // The first read is the clock's own reading, the rest its steps.
    std::int64_t clock = 0;
    bool first = true;
    const std::vector<Uint8>& reads = replay.reads;
    for (std::size_t at = 0; at < reads.size(); ++at) {
        const Uint8 op = reads[at];
        // Ops up to tickStep are clock reads; every other op is skipped with its operands.
        const bool tick = op <= ReplayOp::tickStep;
        std::int64_t step = 0;
        // An op below smallTickStepEnd is its own step: op 5 advances the clock by 5.
        if (op < ReplayOp::smallTickStepEnd) {
            step = op;
        } else if (op == ReplayOp::tickStep) {
            // The step follows as a base-128 varint, low seven bits first, a set high bit meaning
            // another byte follows, five bytes at most; at is left on its last byte.
            Uint32 zigzag = 0;
            int shift = 0;
            while (++at < reads.size() && shift < 35) {
                zigzag |= static_cast<Uint32>(reads[at] & 0x7f) << shift;
                shift += 7;
                if (!(reads[at] & 0x80)) break;
            }
            // Zigzag decoding maps 0, 1, 2, 3 to 0, -1, 1, -2; for zigzag 3, (3 >> 1) ^ all ones
            // gives -2.
            step = static_cast<Sint32>((zigzag >> 1) ^ (0u - (zigzag & 1)));
        } else if (op == ReplayOp::newKeys) {
            // Other ops skip their fixed operand counts, so at lands on the next op.
            at += 2;
        } else if (op == ReplayOp::event) {
            at += 1;
        } else if (op == ReplayOp::checkpoint) {
            at += 4;
        }
        if (!tick) continue;
        // The first tick's value is dropped, so the clock adds only the steps after it.
        if (!first) clock += step;
        first = false;
    }
    const std::int64_t framesMs = static_cast<std::int64_t>(replay.frames) * timing.framePeriodMs;
    const std::int64_t paused = std::min<std::int64_t>(replay.pausedMs, timing.longestPauseMs);
    // Example: 1000 frames at 13 ms give 13000 ms; a recorded clock of 12500 yields 13000, plus
    // pauses capped at longestPauseMs.
    return std::max(clock, framesMs) + paused;
}

std::string ticketProblem(const std::string& secret, const TicketText& text, const Ticket* record,
                          const std::string& name, const std::string& tokenHash, const Replay& replay,
                          const std::string& digest, const TicketTiming& timing) {
    // The checks run in order: an unknown record, another player, a MAC or stored field that
    // disagrees, then use, end and digest, then seed and timing.
    if (!record) return "the ticket is not one this board gave";
    if (record->name != name || record->tokenHash != tokenHash) return "the ticket was given to another player";
    if (!ticketHolds(secret, text, name, tokenHash) || record->issuedMs != text.issuedMs || record->seed != text.seed)
        return "the ticket is not one this board gave";
    if (record->usedBy != 0) return "the ticket was used by run " + std::to_string(record->usedBy);
    if (record->endedMs == 0) return "the board never heard this ticket's run end";
    if (record->digest != digest) return "another run ended under this ticket";
    RandomGenerator seeded;
    // A fresh generator seeded as the ticket says must match the replay's recorded starting state
    // word for word.
    seeded.seed(record->seed);
    const RandomGenerator::State start = seeded.state();
    if (std::memcmp(start.words, replay.random.words, sizeof start.words) != 0 || start.front != replay.random.front)
        return "the run did not start from its ticket's seed";
    const std::int64_t took = record->endedMs - record->issuedMs;
    const std::int64_t length = runLengthMs(replay, timing);
    // Example with tolerance 3000 and length 60000: took 56000 is too fast since 59000 < 60000,
    // took 64000 is too slow since it exceeds 63000, and 57000 to 63000 passes.
    if (took + timing.toleranceMs < length)
        return "too fast: the run lasts " + seconds(length) + " but ended " + seconds(took) + " after its ticket";
    if (took > length + timing.toleranceMs)
        return "too slow: the run lasts " + seconds(length) + " but ended " + seconds(took) + " after its ticket";
    // An empty string means the ticket holds for this run.
    return "";
}
