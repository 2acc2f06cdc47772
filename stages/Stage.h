#pragma once
#include <SDL.h>

#include <functional>

// What a stage hands back after a run.
enum StageResult { Cleared = 0, Quit = 1, GameOver = 2 };

// What the game-over screen says under GAME OVER, told by whoever plays the
// stage: a stage played on its own says nothing more.
struct GameOverNote {
    bool showsScore = false;
    // A game over here records the score into slots whose lowest best is
    // `bestToBeat`; beating it says NEW BEST.
    bool recordsScore = false;
    int bestToBeat = 0;
};

// Where a run of a stage starts, for practice: from its beginning or
// straight at its boss's cue, and with a weapon held from the first frame
// until the player presses a weapon key of their own (0: none held).
struct StageStart {
    bool atBoss = false;
    int heldWeapon = 0;  // 1 to 3: weapon A, B or C
    bool operator==(const StageStart& other) const {
        return atBoss == other.atBoss && heldWeapon == other.heldWeapon;
    }
};

// The outward contract of every stage: lives and score are handed in, `run`
// plays the stage once with its own frame loop, and the outcome is read back.
class Stage {
public:
    Stage(SDL_Surface* screen, int framePeriodMs);
    virtual ~Stage() = default;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void setLives(int value) { lives = value; }
    void setScore(int value) { score = value; }
    void setGameOverNote(const GameOverNote& value) { gameOverNote = value; }
    // For the next `run` only; every run after it starts as designed.
    void setStart(const StageStart& value) { nextStart = value; }
    virtual void run() = 0;
    StageResult getResult() const { return result; }
    int getLivesLeft() const { return lives; }
    int getScore() const { return score; }
    // The game-over screen says NEW BEST: the score beats a best it is recorded against.
    bool beatsBest() const { return gameOverNote.recordsScore && score > gameOverNote.bestToBeat; }

    // Opened by the pause panel's Options entry; none set, the entry does nothing.
    std::function<void()> openOptions;

protected:
    int lives;
    SDL_Surface* screen;
    int framePeriodMs;
    StageResult result;
    int score;
    GameOverNote gameOverNote;
    StageStart nextStart;
};
