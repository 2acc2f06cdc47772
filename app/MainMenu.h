#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ImageSequence.h"
#include "engine/Owned.h"

class BoardClient;
struct BoardTicket;
class DigitFont;
class GamePad;
class PictureBatch;
class ScoreFile;
class Stage;
struct PracticeSetup;
struct Replay;

// The character animation steps every frame, the effect panel every fifth.
struct PanelAnimation {
    int effectFrame = 0;
    int animationFrame = 0;
    void advance();
};

// The application object: owns the menu art and music, the stages, the score
// file and the pad for the whole run, and dispatches the four menu entries.
class MainMenu {
public:
    enum Entry { EntryArcade, EntryStageSelect, EntryScore, EntryQuit };
    static const int stageCount = 9;

    MainMenu(SDL_Surface* screen, int framePeriodMs);
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // The menu's pictures are decoded in the background from construction
    // on; converting those ready in a frame's slack (the title's) keeps the
    // menu's first frame as quick as if they had been loaded up front.
    void prepareArt(double budgetMs);

    void run(bool unlimitedLives);
    void runArcade();
    void runStageSelect();
    void runScoreScreen();
    // Plays the stage chosen for practice, again at once each time the
    // player asks; no score, no progress, its runs kept apart.
    void runPractice(const PracticeSetup& setup);
    // The stages practice offers: those reached, 1 to this.
    int practiceStages() const { return progress >= 8 ? 9 : progress; }

    // Replaces stage `index` (0 to 8); lets a test play chosen outcomes
    // through the arcade chain.
    void replaceStage(int index, std::unique_ptr<Stage> stage);

    // Read by scripts that drive the menu.
    Stage* stageAt(int index) const { return stages[index].get(); }
    int currentSelection() const { return selection; }
    int currentListRow() const { return listRow; }
    int getProgress() const { return progress; }
    ScoreFile& getScoreFile() { return *scoreFile; }

private:
    // Every picture in place; before anything is drawn from them.
    void takeArt();
    void activate(int entry, bool& quit);
    void saveScores();
    void unlockUpTo(int rows);
    // Plays stage 1 on while each is cleared; true when the ending is due.
    // `lastStage`: the number of the last stage played.
    bool playArcadeStages(int lives, int& lastStage);
    // Keeps a finished run's replay, as the best of every slot it raised
    // above `scoresBefore` (none when null).
    void keepReplay(const Replay& replay, const int* scoresBefore);
    void playBestReplay(int slot);
    // Sends the slot's best run to the board in the settings.
    void submitBestRun(int slot);
    // With a board set, asks it for a ticket as a run starts and, when it
    // answers at once, starts the random generator from the ticket's seed;
    // empty text otherwise, and the run plays as ever. `askedAtMs`: when.
    BoardTicket askTicket(Uint32& askedAtMs);
    // Tells the board a ticketed run ended, with its digest.
    void tellRunEnded(const Replay& replay);

    SDL_Surface* screen;
    int framePeriodMs;
    bool unlimitedLives = false;
    int progress;
    // Borrowed from `artPictures` once the art is taken.
    SDL_Surface* arcadeSplash = nullptr;
    SDL_Surface* scoreBackground = nullptr;
    SDL_Surface* menuStrips[4] = {};
    SDL_Surface* levelStripsOpen[9] = {};
    SDL_Surface* levelStripsLocked[9] = {};
    SDL_Surface* effectFrames[20] = {};
    SDL_Surface* animationFrames[45] = {};
    // Laid over the stage list: rows 2 to 8 locked and not highlighted.
    SDL_Surface* levelRowsDimmed[9] = {};
    // Beside the score table: the key that plays a slot's best run.
    SDL_Surface* watchMarks[9] = {};
    // The score screen's keys: with and without the one that watches.
    SDL_Surface* scoreKeys = nullptr;
    SDL_Surface* scoreKeysBack = nullptr;
    // Every picture of the batch, the fonts' digits too; before the fonts,
    // which borrow them.
    ImageSequence artPictures;
    std::unique_ptr<DigitFont> scoreFonts[9];
    OwnedMusic menuMusic;
    std::unique_ptr<PictureBatch> art;  // until its pictures are taken
    std::vector<SDL_Surface**> artSlots;  // where each of its pictures goes
    std::unique_ptr<Stage> stages[stageCount];
    std::unique_ptr<ScoreFile> scoreFile;
    std::unique_ptr<GamePad> gamePad;
    std::unique_ptr<BoardClient> board;  // from the first score screen or ticket with a board set
    std::string greetedBoard;             // the address its first news named

    int selection = 0;
    int listRow = 0;  // the stage list's highlighted row
};
