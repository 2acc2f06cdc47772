#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "board/RunVerifier.h"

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
    int timeoutSeconds = 10;       // reading or writing one request
    int threads = 8;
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
