#pragma once
#include <SDL.h>

#include <string>
#include <vector>

// The replays folder, ./Replays beside ./Save: the last `keptRuns` runs, and
// for each of the nine score slots the run that set its best, kept until a
// better run replaces it. Files are written beside their final name and
// renamed into place, as the score file is.
class ReplayStore {
public:
    static const int keptRuns = 20;
    static const int slotCount = 9;

    explicit ReplayStore(std::string folder = "./Replays");

    // Keeps a finished run, as the best of each slot in `bestSlots`, and lets
    // the oldest runs beyond the last `keptRuns` go. False, with the reason
    // on standard error, when it could not be written; the game goes on.
    bool keep(const std::vector<Uint8>& file, const std::vector<int>& bestSlots);

    // Keeps a practice run in ./Replays/Practice, the last `keptRuns` of them.
    static bool keepPractice(const std::vector<Uint8>& file);

    bool hasBest(int slot) const;
    std::string bestPath(int slot) const;
    // The kept runs, oldest first.
    std::vector<std::string> runs() const;

private:
    std::string folder;
};
