/*
 * Loads pictures in two stages. Decoding happens on a worker thread, or through the platform's own
 * decoding ahead when there are no workers. Conversion happens on the owner's thread, in request
 * order. The worker waits on `progress` until conversion is within aheadLimit of it, and the owner
 * converts up to decodedCount and notifies back. The counters and the failure text are shared
 * under `lock`. A list of running batches lets stopAll join every worker before exit.
 */
#include "engine/PictureBatch.h"

#include <SDL_image.h>
#include <SDL_thread.h>

#include <algorithm>
#include <chrono>

#include "engine/Assets.h"
#include "engine/platform/Platform.h"

namespace {

// Batches whose worker may still run; touched by the owners' thread only.
std::vector<PictureBatch*>& running() {
    static std::vector<PictureBatch*> batches;
    return batches;
}

// Decoded pictures waiting for their conversion, at most.
const size_t aheadLimit = 4;

}  // namespace

void appendSequence(std::vector<PictureRequest>& requests, const int* numbers, int count,
                    std::string (*path)(int number)) {
    const int first = static_cast<int>(requests.size());
    for (int i = 0; i < count; ++i) {
        // A number seen before points back to its first request: numbers {1,2,3,2,1}, with first
        // 0, give the last two requests sameAs 1 and 0.
        const int* earlier = std::find(numbers, numbers + i, numbers[i]);
        PictureRequest request;
        if (earlier != numbers + i) request.sameAs = first + static_cast<int>(earlier - numbers);
        else request.path = path(numbers[i]);
        requests.push_back(request);
    }
}

PictureBatch::PictureBatch(std::vector<PictureRequest> requests)
    : requests(std::move(requests)), decoded(this->requests.size()) {
    if (!platform::workerThreads()) {
        // The platform decodes a few pictures ahead beside the program; each
        // is taken as it is converted, a few per frame.
        decodeWhenConverted = true;
        // Starts the first aheadLimit files; convertNext then starts request i + aheadLimit each
        // time it takes request i.
        for (size_t i = 0; i < this->requests.size() && i < aheadLimit; ++i) decodeAheadOf(i);
        return;
    }
    thread = SDL_CreateThread(&PictureBatch::work, this);
    if (thread) {
        running().push_back(this);
    } else {
        // Without pacing, decodeAll's wait passes at once. Nothing on this thread could raise
        // convertedCount while it decodes.
        paced = false;  // no thread to be had: decode them all here and now
        decodeAll();
    }
}

PictureBatch::~PictureBatch() { stop(); }

int PictureBatch::work(void* batch) {
    static_cast<PictureBatch*>(batch)->decodeAll();
    return 0;
}

void PictureBatch::decodeAll() {
    for (size_t i = 0; i < requests.size(); ++i) {
        {
            std::unique_lock<std::mutex> guard(lock);
            // With aheadLimit 4, picture 6 waits until at least 3 pictures are converted.
            progress.wait(guard, [&] { return stopping || !paced || i < convertedCount + aheadLimit; });
            if (stopping) return;
        }
        // Copies and repeats need no file, so a null surface is stored for them.
        const bool fromFile = requests[i].copyOf < 0 && requests[i].sameAs < 0;
        OwnedSurface picture(fromFile ? platform::decodePicture(requests[i].path.c_str()) : nullptr);
        std::lock_guard<std::mutex> guard(lock);
        // Returns before decodedCount moves, so decodedCount stays the index of the bad request
        // for reportFailure.
        if (!picture && fromFile) {
            failed = true;
            failure = IMG_GetError();  // the error text is the worker's own
            progress.notify_all();
            return;
        }
        decoded[i] = std::move(picture);
        decodedCount = i + 1;
        progress.notify_all();
    }
}

void PictureBatch::convertNext() {
    // Conversions run in request order, so the count converted is the next request's index.
    const size_t i = converted.size();
    const PictureRequest& request = requests[i];
    if (request.sameAs >= 0) {
        converted.repeat(request.sameAs);
    } else if (request.copyOf >= 0) {
        converted.add(copyImage(converted[request.copyOf]));
    } else {
        if (decodeWhenConverted) {
            // Queues a later file before this one's blocking decode, keeping the window of
            // aheadLimit files in flight.
            decodeAheadOf(i + aheadLimit);
            decoded[i].reset(platform::decodePicture(request.path.c_str()));
            if (!decoded[i]) cannotLoad(request.path.c_str(), IMG_GetError());
        }
        OwnedSurface ready(
            platform::readyPicture(decoded[i].release(), request.keyed, request.r, request.g, request.b));
        if (!ready) cannotLoad(request.path.c_str(), SDL_GetError());
        converted.add(std::move(ready));
    }
    std::lock_guard<std::mutex> guard(lock);
    // Published under the lock so the worker's wait sees the new count.
    convertedCount = converted.size();
    progress.notify_all();
}

void PictureBatch::convertDecoded(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(budgetMs));
    size_t ready;
    bool bad;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Without a worker every request counts as ready, and nextDecoded ends the loop at the
        // first file still decoding, so the frame never blocks on one.
        ready = decodeWhenConverted ? requests.size() : decodedCount;
        bad = failed;
    }
    while (converted.size() < ready && Clock::now() < end && (!decodeWhenConverted || nextDecoded())) convertNext();
    // The pictures decoded before the bad one are converted first; cannotLoad then stops the
    // program.
    if (bad) reportFailure();
}

void PictureBatch::decodeAheadOf(size_t i) const {
    if (i < requests.size() && requests[i].copyOf < 0 && requests[i].sameAs < 0)
        platform::decodeAhead(requests[i].path.c_str());
}

bool PictureBatch::nextDecoded() const {
    const PictureRequest& next = requests[converted.size()];
    return next.copyOf >= 0 || next.sameAs >= 0 || platform::pictureDecoded(next.path.c_str());
}

ImageSequence PictureBatch::take() {
    while (decodeWhenConverted && converted.size() < requests.size()) convertNext();
    while (converted.size() < requests.size()) {
        size_t ready;
        {
            std::unique_lock<std::mutex> guard(lock);
            progress.wait(guard, [&] { return decodedCount > converted.size() || failed; });
            // The failure is reported only once every picture decoded before it has been
            // converted.
            if (failed && decodedCount == converted.size()) {
                guard.unlock();
                reportFailure();
            }
            ready = decodedCount;
        }
        while (converted.size() < ready) convertNext();
    }
    // By now the worker has decoded everything, so the join does not wait long.
    join();
    return std::move(converted);
}

void PictureBatch::finish() { take(); }

void PictureBatch::stop() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
        progress.notify_all();
    }
    // Joined after the lock is released, because the worker needs the lock to see `stopping`.
    join();
}

void PictureBatch::join() {
    if (!thread) return;
    SDL_WaitThread(thread, nullptr);
    thread = nullptr;
    auto& batches = running();
    batches.erase(std::remove(batches.begin(), batches.end(), this), batches.end());
}

void PictureBatch::reportFailure() {
    join();
    // decodedCount is the index of the request the worker failed on.
    cannotLoad(requests[decodedCount].path.c_str(), failure.c_str());
}

void PictureBatch::stopAll() {
    while (!running().empty()) running().back()->stop();
}
