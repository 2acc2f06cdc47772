#pragma once

#include <string>

// The nine best scores and the stage-select progress, kept between runs in the
// scrambled text file ./Save/Save.zrd (relative to the working directory).
class ScoreFile {
public:
    ScoreFile();                          // loads ./Save/Save.zrd (relative to the working directory)
    ~ScoreFile();
    void recordScore(int slot, int value);
    void raiseProgress(int value);
    int scoreAt(int slot) const;          // slot outside 0..8 -> 0
    int getProgress() const;
    bool save();                          // false when the file could not be written (message already printed)

    // The points of a save after which a crash must still leave either the
    // old file or the new one on disk.
    enum class SaveStep {
        UnreadFileMovedAside,
        StaleTemporaryRemoved,
        TemporaryCreated,
        LinesWritten,      // handed to the system in one write,
        LinesFlushed,      // so these two come together
        LinesSynced,
        TemporaryClosed,
        Renamed,
        FolderSynced,
    };
    static constexpr int kSaveSteps = 9;
    // Called after each step of every save; null in the game. Tests stop or
    // kill the process here.
    static void (*afterSaveStep)(SaveStep step);

private:
    void load();
    void parse(const char* bytes, int size);
    bool moveUnreadFileAside();
    std::string lines() const;  // the file as saved

    int progress;               // 1..8: unlocked stage-select rows
    int scores[9];
    const char* scrambleKey;
    const char* progressWords[8];
    // Save.zrd exists but could not be read: the next save keeps it under
    // another name instead of writing over scores nobody has seen.
    bool unreadFileOnDisk;
};
