#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "board/RunVerifier.h"
#include "board/Ticket.h"

class Storage;

struct BoardOptions {
    std::string host = "127.0.0.1";
    int port = 8390;               // 0: any free port
    std::string gameVersion;       // the only version the board accepts
    std::size_t maxBodyBytes = 2u << 20;
    std::size_t maxUnpackedBytes = 16u << 20;
    VerifyCaps caps;
    int requestsPerMinute = 120;   // any request, per address
    int runsPerMinute = 6;         // submissions, per address
    // A request must arrive whole within this, whatever its pace, and be
    // answered within as long again.
    int timeoutSeconds = 10;
    int connectionsPerAddress = 8;  // at once; 0: no cap
    int threads = 32;
    // Behind a reverse proxy at this address, a request's own address is the
    // X-Real-IP the proxy sets.
    std::string proxyAddress;
    // Signs the tickets; the same for every front of one board.
    std::string secret;
    TicketTiming timing;
    // A run played without a ticket: ranked on boards of its own, or refused.
    bool refuseUnticketed = false;
};

// The board's HTTP side: takes runs into the queue and shows what the
// workers found. `storage` is shared by its threads, one at a time.
class BoardServer {
public:
    BoardServer(BoardOptions options, std::unique_ptr<Storage> storage);
    ~BoardServer();
    BoardServer(const BoardServer&) = delete;
    BoardServer& operator=(const BoardServer&) = delete;

    // Takes the address (port 0: one the system picks) and returns the port
    // it listens on, or -1 with the reason; serve() then answers until stop().
    int bind(std::string& error);
    void serve();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
