#pragma once
#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ImageSequence.h"
#include "engine/Owned.h"

// A PNG to load later: drawn plain, or with the exact colour (r, g, b)
// transparent; or a surface of its own with the pixels of an earlier picture
// of the same batch; or the very surface of an earlier picture, for an
// animation that shows a picture twice.
struct PictureRequest {
    std::string path;
    bool keyed = false;
    Uint8 r = 0, g = 0, b = 0;
    int copyOf = -1;  // index of the earlier request, or -1
    int sameAs = -1;  // index of the earlier request, or -1
};

// Appends the plain pictures path(numbers[i]) of a back-and-forth animation:
// each file once, a repeat sharing its surface.
void appendSequence(std::vector<PictureRequest>& requests, const int* numbers, int count,
                    std::string (*path)(int number));

// Pictures a screen needs only later, decoded on a worker thread while the
// program goes on. The worker only decodes (SDL_image reads separate files
// independently); the colour key and the conversion to the display format
// are done on the thread that owns the batch, in the order asked. The worker
// keeps only a few pictures ahead of the conversions, so decoded copies never
// pile up beside the converted ones.
//
// A picture that is missing or cannot be decoded stops the program with
// "Cannot load <path>: <reason>" and exit code 1, as every other load does,
// once the owner looks at the batch again, and always after the worker has
// ended. Whatever the path out, the worker is joined before the process exits.
class PictureBatch {
public:
    explicit PictureBatch(std::vector<PictureRequest> requests);
    // Waits for the worker; the pictures not taken go with the batch.
    ~PictureBatch();
    PictureBatch(const PictureBatch&) = delete;
    PictureBatch& operator=(const PictureBatch&) = delete;

    // Converts the pictures decoded so far, oldest first, for as long as
    // about `budgetMs` of real time: the slack of a frame that is waiting anyway.
    void convertDecoded(double budgetMs);
    // Every picture, converted, in the order asked, waiting for the worker as
    // needed; the caller owns them from now on. Once only.
    ImageSequence take();
    // Loads the rest only to stop the program if a picture could not be
    // loaded, then lets them all go: for an owner that never needed them.
    void finish();

    // Ends and joins every worker still running; the way out of the process
    // calls it, so no worker outlives the exit handlers.
    static void stopAll();

private:
    static int work(void* batch);
    void decodeAll();
    // Converts picture `convertedCount`, which the worker has finished.
    void convertNext();
    // Without a worker: has the platform start decoding request `i`, if it is a file.
    void decodeAheadOf(size_t i) const;
    // Without a worker: whether the next picture converts without waiting.
    bool nextDecoded() const;
    void join();
    // Ends the worker early and joins it.
    void stop();
    // Joins and stops the program when the worker met a bad picture.
    void reportFailure();

    std::vector<PictureRequest> requests;
    ImageSequence converted;  // the owner's thread only
    SDL_Thread* thread = nullptr;

    // Shared with the worker.
    std::mutex lock;
    std::condition_variable progress;
    std::vector<OwnedSurface> decoded;  // until converted
    size_t decodedCount = 0;
    size_t convertedCount = 0;  // the owner's progress, for the worker to keep pace
    bool failed = false;
    std::string failure;  // the decoder's reason
    bool stopping = false;
    bool paced = true;  // false when there is no worker to pace
    bool decodeWhenConverted = false;  // no worker: the owner decodes too
};
