#pragma once

#include <cstdio>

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

private:
    void load();
    void resetToDefaults();
    bool writeLines();

    FILE* file;                 // open only while loading or saving
    int progress;               // 1..8: unlocked stage-select rows
    int scores[9];
    const char* scrambleKey;
    const char* progressWords[8];
};
