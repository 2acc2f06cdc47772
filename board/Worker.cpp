/*
 * Runs a verification loop: each pass leases one pending job from storage, re-plays it in a child
 * process, then either postpones it or records the judged finding. The lease id from newLease ties
 * the job to this worker for leaseSeconds. Storage errors are logged and the loop carries on, so
 * only stop ends it.
 */
#include "board/Worker.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>

#include "board/Storage.h"
#include "board/Submission.h"

// Example: cpuSeconds 10 gives a lease of 70 s.
int defaultLeaseSeconds(const VerifyCaps& caps) { return 3 * caps.cpuSeconds + 40; }

namespace {

// Unique among the workers of all machines sharing one database.
std::string newLease() {
    // The last byte is kept back and zeroed so the name stays terminated even if gethostname
    // truncates it.
    char host[64] = {};
    gethostname(host, sizeof host - 1);
    std::random_device entropy;
    return std::string(host) + ":" + std::to_string(getpid()) + ":" + std::to_string(entropy()) +
           std::to_string(entropy());
}

}  // namespace

void runWorker(Storage& storage, const WorkerOptions& options, const std::atomic<bool>& stop) {
    const int leaseSeconds = options.leaseSeconds > 0 ? options.leaseSeconds : defaultLeaseSeconds(options.caps);
    while (!stop) {
        std::optional<Job> job;
        try {
            // A fresh lease id for each take; maxAttempts goes on to storage along with it.
            job = storage.takeJob(newLease(), std::time(nullptr), leaseSeconds, options.maxAttempts);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "ninefold-board: worker: %s\n", failure.what());
            // After a storage failure the loop waits a second before looking again rather than
            // spinning.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            continue;
        }
        if (!job) {
            std::this_thread::sleep_for(std::chrono::milliseconds(options.idleMilliseconds));
            continue;
        }
        // Verification runs outside the try, so a storage error after it is logged without ending
        // the loop.
        const RunVerdict verdict = verifyInChild(job->replay, options.caps, options.verifier);
        // finishJob returns false when the job went to another worker, and this finding is then
        // dropped.
        try {
            if (verdict.retry) {
                std::fprintf(stderr, "ninefold-board: worker: run %lld: %s; trying again in %d s\n",
                             static_cast<long long>(job->id), verdict.reason.c_str(), options.retrySeconds);
                storage.postponeJob(*job, std::time(nullptr) + options.retrySeconds);
            } else if (!storage.finishJob(*job, judge(*job, verdict)))
                std::fprintf(stderr, "ninefold-board: worker: run %lld went to another worker\n",
                             static_cast<long long>(job->id));
        } catch (const std::exception& failure) {
            // The lease runs out and another worker takes the run again.
            std::fprintf(stderr, "ninefold-board: worker: %s\n", failure.what());
        }
    }
}
