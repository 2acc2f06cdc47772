#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "board/RunVerifier.h"

class Storage;

struct WorkerOptions {
    VerifyCaps caps;
    // Longer than any verification may take, so that only a dead worker's
    // run goes back to the queue.
    int leaseSeconds = 0;
    int maxAttempts = 3;
    int idleMilliseconds = 100;  // between looks at an empty queue
    // The verifier program and its first arguments (see verifyInChild).
    std::vector<std::string> verifier;
    // A run the machine was too busy to verify waits this long before the next try.
    int retrySeconds = 30;
};

// The lease of a verification: longer than its wall-clock limit.
int defaultLeaseSeconds(const VerifyCaps& caps);

// Takes pending runs one at a time, verifies each in a child process and
// records the finding, until `stop` is set.
void runWorker(Storage& storage, const WorkerOptions& options, const std::atomic<bool>& stop);
