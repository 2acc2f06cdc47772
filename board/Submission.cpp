#include "board/Submission.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>

#include "engine/Random.h"
#include "replay/Replay.h"

namespace {

const char magic[8] = {'N', 'I', 'N', 'E', 'F', 'R', 'E', 'P'};

Uint32 u32At(const std::vector<Uint8>& bytes, std::size_t at) {
    return Uint32(bytes[at]) | Uint32(bytes[at + 1]) << 8 | Uint32(bytes[at + 2]) << 16 | Uint32(bytes[at + 3]) << 24;
}

}  // namespace

bool readClaim(const std::vector<Uint8>& bytes, RunClaim& claim, std::string& reason) {
    // The header as the game writes it: magic, format, version, date, mode,
    // start, lives, score, unlimited, the random state, (from format 3) the
    // practice's start, end stage, result, end score, frames, unpacked size,
    // checksum, packed size.
    if (bytes.size() < 10 || std::memcmp(bytes.data(), magic, sizeof magic) != 0) {
        reason = "not a Ninefold replay";
        return false;
    }
    const unsigned format = bytes[8];
    // From format 3 a practice's start (two bytes) follows the random state.
    const std::size_t practiceStart = format >= 3 ? 2 : 0;
    const std::size_t versionLength = bytes[9];
    const std::size_t fixedAfterVersion =
        8 + 1 + 1 + 4 + 4 + 1 + 4 * RandomGenerator::stateWords + 1 + practiceStart + 1 + 1 + 4 + 4 + 4 + 4 + 4;
    if (bytes.size() < 10 + versionLength + fixedAfterVersion) {
        reason = "the file is cut short";
        return false;
    }
    claim.gameVersion.assign(reinterpret_cast<const char*>(bytes.data() + 10), versionLength);
    for (char& c : claim.gameVersion)
        if (c < ' ' || c > '~') c = '?';
    std::size_t at = 10 + versionLength + 8;
    claim.mode = bytes[at];
    claim.startStage = bytes[at + 1];
    at += 2 + 4 + 4 + 1 + 4 * RandomGenerator::stateWords + 1 + practiceStart + 1 + 1;
    claim.endScore = static_cast<int>(u32At(bytes, at));
    claim.frames = u32At(bytes, at + 4);
    claim.readsSize = u32At(bytes, at + 8);
    if (claim.mode == Replay::Practice) {
        reason = "a practice run is not ranked";
        return false;
    }
    if (claim.mode > 1 || claim.startStage < 1 || claim.startStage > 9 || claim.endScore < 0) {
        reason = "the header is corrupted";
        return false;
    }
    return true;
}

std::string tokenHash(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

Finding judge(const Job& job, const RunVerdict& verdict) {
    Finding finding;
    finding.score = verdict.score;
    finding.stageReached = verdict.stageReached;
    finding.frames = verdict.frames;
    if (!verdict.ok) {
        finding.reason = verdict.reason;
    } else if (verdict.mode != job.mode || verdict.startStage != job.startStage) {
        finding.reason = "the run is not the game it claims to be";
    } else if (verdict.score != job.claimedScore) {
        finding.reason = "re-played, the run scores " + std::to_string(verdict.score) + ", not the " +
                         std::to_string(job.claimedScore) + " it claims";
    } else {
        finding.verified = true;
    }
    return finding;
}

std::string htmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    char escape[8];
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7f) {
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}
