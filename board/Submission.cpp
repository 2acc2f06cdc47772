/*
 * Turns uploaded replay bytes and re-play results into board decisions, and makes text fit for
 * replies. readClaim reads only the replay header into a RunClaim and refuses practice runs.
 * tokenHash keeps a token as hex SHA-256. judge puts a verifier's RunVerdict against the Job's
 * claim and yields a Finding. htmlEscaped and jsonString escape text for HTML and JSON.
 */
#include "board/Submission.h"

#include <openssl/evp.h>

#include <cstdio>

#include "replay/Replay.h"

bool readClaim(const std::vector<Uint8>& bytes, RunClaim& claim, std::string& reason) {
    // Any version's run is read, so that the board can say which it takes.
    ReplayHeader header;
    // A header that does not read leaves the reason from readReplayHeader and the claim untouched.
    if (!readReplayHeader(bytes.data(), bytes.size(), "", header, reason)) return false;
    if (header.run.mode == Replay::Practice) {
        reason = "a practice run is not ranked";
        return false;
    }
    // Fields are copied only after both checks pass, so a refused run leaves claim as it was.
    claim.gameVersion = header.run.gameVersion;
    claim.mode = header.run.mode;
    claim.startStage = header.run.startStage;
    claim.endScore = header.run.endScore;
    claim.frames = header.run.frames;
    claim.readsSize = header.readsSize;
    return true;
}

std::string tokenHash(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-256 gives 32 bytes, so length comes back as 32 and the result is 64 lowercase hex
    // characters.
    EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        // %02x keeps the leading zero, so byte 0x0a gives "0a"; pair holds the two digits and the
        // terminator.
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

Finding judge(const Job& job, const RunVerdict& verdict) {
    Finding finding;
    // Score, stage and frames are copied whatever the outcome, so a rejected run still reports
    // what the re-play reached.
    finding.score = verdict.score;
    finding.stageReached = verdict.stageReached;
    finding.frames = verdict.frames;
    // The checks run in order: a failed re-play keeps the verifier's own reason, then a mode or
    // start mismatch, then a score mismatch. Only a run that passes all three is verified.
    if (!verdict.ok) {
        finding.reason = verdict.reason;
    } else if (verdict.mode != job.mode || verdict.startStage != job.startStage) {
        finding.reason = "the run is not the game it claims to be";
    } else if (verdict.score != job.claimedScore) {
        // Example: a re-play scoring 4800 against a claim of 5000 gives "re-played, the run scores
        // 4800, not the 5000 it claims".
        finding.reason = "re-played, the run scores " + std::to_string(verdict.score) + ", not the " +
                         std::to_string(job.claimedScore) + " it claims";
    } else {
        finding.verified = true;
    }
    return finding;
}

std::string htmlEscaped(const std::string& text) {
    std::string out;
    // Each of the five characters becomes its entity; every other byte, non-ASCII ones included,
    // passes unchanged.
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
    // Bytes are taken unsigned, so UTF-8 bytes from 0x80 up compare above 0x20 and pass through
    // rather than being escaped.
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
