#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "board/RunVerifier.h"

class Storage;

struct BoardOptions {
    std::string host = "127.0.0.1";
    int port = 8390;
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

    // Serves until stop(); false with the reason when the address cannot be taken.
    bool listen(std::string& error);
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
