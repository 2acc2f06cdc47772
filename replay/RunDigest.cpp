/*
 * Computes SHA-256 with a small streaming class and uses it two ways: over raw bytes, and over a
 * replay to identify the run it records. Sha256 gathers bytes into a 64-byte block, compresses
 * each full block into its eight state words, and pads and prints them in hex. runDigest feeds
 * every value as four little-endian bytes: first the start fields and the generator state, then
 * the ops it walks in the reads, hashing each key or event change together with the frame it
 * happened on.
 */
#include "replay/RunDigest.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const Uint32 roundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

Uint32 rotate(Uint32 x, int by) { return (x >> by) | (x << (32 - by)); }

class Sha256 {
public:
    // Bytes enter the block one at a time, and compress resets filled each time the block is full.
    // Splitting the same input over several calls therefore gives the same hash.
    void add(const Uint8* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            block[filled++] = bytes[i];
            if (filled == 64) compress();
        }
        length += size;
    }
    // The low byte goes first, so 0x01020304 enters as 04 03 02 01.
    void add(Uint32 value) {
        const Uint8 bytes[4] = {Uint8(value), Uint8(value >> 8), Uint8(value >> 16), Uint8(value >> 24)};
        add(bytes, 4);
    }
    // This pads the hash in place, so call it once and add nothing after it. The bit count is
    // taken first because the padding's own add calls grow length as well. Example: after 3 bytes,
    // bits is 24; then 0x80 and 52 zeros bring filled to 56, and the eight big-endian length bytes
    // fill the block to 64 and compress it.
    std::string hex() {
        const std::uint64_t bits = length * 8;
        const Uint8 one = 0x80, zero = 0;
        add(&one, 1);
        while (filled != 56) add(&zero, 1);
        for (int i = 7; i >= 0; --i) {
            const Uint8 byte = static_cast<Uint8>(bits >> (8 * i));
            add(&byte, 1);
        }
        std::string text;
        char pair[9];
        for (Uint32 word : state) {
            std::snprintf(pair, sizeof pair, "%08x", word);
            text += pair;
        }
        return text;
    }

private:
    // Expands the block's 16 big-endian words to 64, runs 64 rounds on copies of the state and
    // adds the results back, wrapping mod 2^32.
    void compress() {
        Uint32 w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = Uint32(block[4 * i]) << 24 | Uint32(block[4 * i + 1]) << 16 | Uint32(block[4 * i + 2]) << 8 |
                   block[4 * i + 3];
        for (int i = 16; i < 64; ++i) {
            const Uint32 s0 = rotate(w[i - 15], 7) ^ rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const Uint32 s1 = rotate(w[i - 2], 17) ^ rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        Uint32 a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5], g = state[6],
               h = state[7];
        for (int i = 0; i < 64; ++i) {
            const Uint32 t1 = h + (rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25)) + ((e & f) ^ (~e & g)) +
                              roundConstants[i] + w[i];
            const Uint32 t2 = (rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const Uint32 add[8] = {a, b, c, d, e, f, g, h};
        for (int i = 0; i < 8; ++i) state[i] += add[i];
        filled = 0;
    }

    Uint32 state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    Uint8 block[64] = {};
    std::size_t filled = 0;
    std::uint64_t length = 0;
};

}  // namespace

std::string sha256Hex(const Uint8* bytes, std::size_t size) {
    Sha256 hash;
    hash.add(bytes, size);
    return hash.hex();
}

std::string runDigest(const Replay& replay) {
    Sha256 hash;
    // The header fields go in a fixed order, so reordering them changes every digest.
    for (int value : {int(replay.mode), replay.startStage, replay.lives, replay.score, int(replay.unlimitedLives),
                      int(replay.fromBoss), replay.heldWeapon})
        hash.add(static_cast<Uint32>(value));
    for (Uint32 word : replay.random.words) hash.add(word);
    hash.add(replay.random.front);
    const std::vector<Uint8>& reads = replay.reads;
    Uint32 frame = 0;
    for (std::size_t at = 0; at < reads.size(); ++at) {
        const Uint8 op = reads[at];
        // Ops below smallTickStepEnd, as well as sameKeys and noEvent, add nothing, so repacking
        // or re-clocking leaves the digest as it was.
        if (op < ReplayOp::smallTickStepEnd || op == ReplayOp::sameKeys || op == ReplayOp::noEvent) continue;
        // A tickStep is followed by bytes with the high bit set and then one closing byte. All of
        // them are skipped, and a missing closing byte makes the digest empty.
        if (op == ReplayOp::tickStep) {
            while (at + 1 < reads.size() && (reads[at + 1] & 0x80)) ++at;
            if (++at >= reads.size()) return "";
        } else if (op == ReplayOp::frame) {
            ++frame;
        } else if (op == ReplayOp::newKeys || op == ReplayOp::event) {
            // Example: frame, frame, newKeys, k1, k2 hashes newKeys, 2, k1 and k2. If k2 is
            // missing, at + 2 reaches the end of the reads and the digest is empty.
            const std::size_t size = op == ReplayOp::newKeys ? 2 : 1;
            if (at + size >= reads.size()) return "";
            hash.add(op);
            hash.add(frame);
            hash.add(&reads[at + 1], size);
            at += size;
        } else if (op == ReplayOp::checkpoint) {
            // A checkpoint's four bytes are stepped over without being hashed.
            if (at + 4 >= reads.size()) return "";
            at += 4;
        } else {
            // Any op not handled here makes the whole digest empty.
            return "";
        }
    }
    // The final count is hashed so that the same inputs over runs of different lengths still
    // differ.
    hash.add(frame);
    return hash.hex();
}
