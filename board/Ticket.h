#pragma once
#include <cstdint>
#include <string>

#include "board/Storage.h"
#include "replay/Replay.h"

// A run ticket as the game carries it: `ID.ISSUED.SEED.MAC`, the MAC an
// HMAC-SHA256 with the board's secret over the rest, the player's name and
// the hash of their token, so a ticket is good for one player only.
struct TicketText {
    std::string id;  // 32 hex digits
    std::int64_t issuedMs = 0;
    std::uint32_t seed = 0;
    std::string mac;  // 64 hex digits
};

// How far the board's clock between a ticket and its run's end may stray
// from the run's own length.
struct TicketTiming {
    int framePeriodMs = 13;
    std::int64_t toleranceMs = 3000;
    std::int64_t longestPauseMs = 300000;  // pauses counted in a run, at most
};

std::string signedTicket(const std::string& secret, const std::string& id, std::int64_t issuedMs, std::uint32_t seed,
                         const std::string& name, const std::string& tokenHash);
bool parseTicket(const std::string& text, TicketText& ticket);
// The MAC holds for this player.
bool ticketHolds(const std::string& secret, const TicketText& ticket, const std::string& name,
                 const std::string& tokenHash);
// `count` random bytes as hex; empty when the system has none to give.
std::string randomHex(int count);

// What the run took at the game's pace: its recorded clock from the first
// read to the last, never less than its frames at the frame period, and its
// pauses up to `longestPauseMs`.
std::int64_t runLengthMs(const Replay& replay, const TicketTiming& timing);

// Why a ticketed run cannot be ranked as one, or empty: `record` is the
// board's ticket of that id (none: never given), `digest` the run's
// runDigest.
std::string ticketProblem(const std::string& secret, const TicketText& text, const Ticket* record,
                          const std::string& name, const std::string& tokenHash, const Replay& replay,
                          const std::string& digest, const TicketTiming& timing);
