#include "app/MainMenu.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/BoardClient.h"
#include "app/CommandLine.h"
#include "app/EndingSequence.h"
#include "app/OptionsPanel.h"
#include "app/Practice.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayStore.h"
#include "replay/RunDigest.h"
#include "app/ScoreFile.h"
#include "engine/Assets.h"
#include "engine/DigitFont.h"
#include "engine/Display.h"
#include "engine/FrameLoop.h"
#include "engine/GamePad.h"
#include "engine/GlyphFont.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/PictureBatch.h"
#include "engine/Seam.h"
#include "engine/QuitRequest.h"
#include "engine/Random.h"
#include "engine/SafeFile.h"
#include "engine/Settings.h"
#include "engine/SettingsFile.h"
#include "engine/Version.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"

namespace {

std::string menuPath(const std::string& name) { return "./Images/Menu/" + name + ".png"; }

const SDL_Rect leftPanel = makeRect(0, 0, 249, 480);
// Stage-select tries shorter than this (of play, pauses left out) keep no replay.
const Uint32 shortestKeptTryMs = 15000;
const SDL_Rect effectPanel = makeRect(247, 0, 393, 480);

bool isKey(const SDL_Event& event, SDLKey key) {
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == key;
}

// What an event did to a list of `rows` rows: up, down and the stick move the
// highlight round; Enter, once armed, and button 1 choose. After a stick move
// the rest of the frame's events wait, so one push steps once.
enum class ListInput { Other, Moved, Chosen, MovedByStick };
ListInput readList(const SDL_Event& event, int& row, int rows, MenuStick& axis, bool enterArmed) {
    if (isKey(event, SDLK_DOWN)) {
        row = (row + 1) % rows;
    } else if (isKey(event, SDLK_UP)) {
        row = (row + rows - 1) % rows;
    } else if (event.type == SDL_JOYAXISMOTION) {
        row = (row + axis.pushAndDrain(event.jaxis) + rows) % rows;
        return ListInput::MovedByStick;
    } else if ((isKey(event, SDLK_RETURN) && enterArmed) ||
               (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == 1)) {
        return ListInput::Chosen;
    } else {
        return ListInput::Other;
    }
    return ListInput::Moved;
}

// Enter is ignored until the end of the frame after a game mode returned, so
// a press meant for the game cannot restart it.
struct EnterGuard {
    bool inputArmed = false;
    int disarmedFrames = 0;

    void disarm() {
        inputArmed = false;
        disarmedFrames = 1;
    }
    void endFrame() {
        if (disarmedFrames > 0) --disarmedFrames;
        else inputArmed = true;
    }
};

}  // namespace

void PanelAnimation::advance() {
    animationFrame = (animationFrame + 1) % 45;
    if (animationFrame % 5 == 0) effectFrame = (effectFrame + 1) % 20;
}

MainMenu::MainMenu(SDL_Surface* screen, int framePeriodMs)
    : screen(screen), framePeriodMs(framePeriodMs) {
    scoreFile = std::make_unique<ScoreFile>();
    progress = scoreFile->getProgress();
    gamePad = std::make_unique<GamePad>();

    menuMusic = loadMusic("Sound/Menu.ogg");
    for (int k = 0; k < stageCount; ++k) {
        stages[k] = createStage(k + 1, screen, framePeriodMs);
        // The pause panel's Options entry.
        stages[k]->openOptions = [screen, framePeriodMs] { OptionsPanel(screen, framePeriodMs).run(); };
    }

    // The pictures, in the order the menu has always loaded them.
    std::vector<PictureRequest> requests;
    auto add = [&](SDL_Surface*& slot, PictureRequest request) {
        requests.push_back(request);
        artSlots.push_back(&slot);
    };
    auto plain = [](const std::string& name) { return PictureRequest{menuPath(name)}; };
    auto copyOf = [&](SDL_Surface*& earlier) {
        PictureRequest request;
        request.copyOf = static_cast<int>(std::find(artSlots.begin(), artSlots.end(), &earlier) - artSlots.begin());
        return request;
    };
    add(arcadeSplash, plain("Menu_Arcade"));
    add(scoreBackground, plain("Menu_Score1"));
    for (int i = 0; i < 4; ++i) add(menuStrips[i], plain("Menu" + std::to_string(i + 1) + "_Little"));
    // Row 1 and the exit row look the same whether or not anything is unlocked.
    add(levelStripsOpen[0], plain("Menu_Little_Level1"));
    add(levelStripsLocked[0], copyOf(levelStripsOpen[0]));
    for (int row = 1; row < 8; ++row) {
        std::string level = "Menu_Little_Level" + std::to_string(row + 1);
        add(levelStripsOpen[row], plain(level + "R"));
        add(levelStripsLocked[row], plain(level + "B"));
    }
    add(levelStripsOpen[8], plain("Menu_Little_Level_Exit"));
    add(levelStripsLocked[8], copyOf(levelStripsOpen[8]));
    // 1 to 11 and back down to 2.
    int effectOrder[20];
    for (int i = 0; i < 20; ++i) effectOrder[i] = i < 11 ? i + 1 : 21 - i;
    appendSequence(requests, effectOrder, 20, [](int picture) { return menuPath("Effet" + std::to_string(picture)); });
    for (int i = 0; i < 20; ++i) artSlots.push_back(&effectFrames[i]);
    for (int i = 0; i < 45; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Animation %02d", i + 1);
        PictureRequest request = plain(name);
        request.keyed = true;  // on black
        add(animationFrames[i], request);
    }
    for (int row = 1; row < 8; ++row)
        add(levelRowsDimmed[row], plain("Menu_Little_Level" + std::to_string(row + 1) + "D"));
    for (int slot = 0; slot < 9; ++slot) {
        PictureRequest request = plain("Menu_Watch" + std::to_string(slot + 1));
        request.keyed = true;  // on black
        add(watchMarks[slot], request);
    }
    add(scoreKeys, plain("Menu_ScoreKeys"));
    add(scoreKeysBack, plain("Menu_ScoreKeysBack"));
    // The score table's nine fonts, each with its own digits: the ten files
    // decoded once, the other rows copies. The fonts are made when these are taken.
    for (int row = 0; row < 9; ++row)
        for (int digit = 0; digit < 10; ++digit) {
            PictureRequest request;
            if (row == 0) request = PictureRequest{DigitFont::menuDigitPath(digit), true};
            else request.copyOf = static_cast<int>(artSlots.size()) + digit;
            requests.push_back(request);
        }
    // Started last: every load above may stop the program, and no worker
    // may be left running when it does.
    art = std::make_unique<PictureBatch>(requests);
}

void MainMenu::prepareArt(double budgetMs) {
    if (art) art->convertDecoded(budgetMs);
}

void MainMenu::takeArt() {
    if (!art) return;
    artPictures = art->take();
    art.reset();
    for (size_t i = 0; i < artSlots.size(); ++i) *artSlots[i] = artPictures[i];
    for (int row = 0; row < 9; ++row) {
        SDL_Surface* digits[10];
        for (int digit = 0; digit < 10; ++digit) digits[digit] = artPictures[artSlots.size() + 10 * row + digit];
        scoreFonts[row] = std::make_unique<DigitFont>(screen, 0, 0, digits);
        scoreFonts[row]->setLayout(41, 39 + 49 * row, 20, 20, 22);
    }
}

MainMenu::~MainMenu() {
    if (art) {
        // A picture that could not be loaded stops the program even when the
        // menu never ran; a program that was closed does not wait for the rest.
        if (!programQuitRequested()) art->finish();
        art.reset();
    }
}

void MainMenu::saveScores() { scoreFile->save(); }

void MainMenu::run(bool unlimited) {
    takeArt();
    unlimitedLives = unlimited;
    const SDL_Rect animationRect = makeRect(48, 267, 100, 100);
    selection = 0;
    PanelAnimation panels;
    MenuStick axis;
    EnterGuard enter;
    bool quit = false;
    auto choose = [&]() {
        activate(selection, quit);
        enter.disarm();
        axis.recentre();
    };
    FrameLoop loop(screen, framePeriodMs);
    playMusic(menuMusic, -1);
    // A game whose display went away leaves as a closed window does.
    setLastWords([this]() { saveScores(); });

    loop.play({
        .draw =
            [&] {
                if (!Mix_PlayingMusic()) playMusic(menuMusic, -1);
                blitAt(menuStrips[selection], screen, leftPanel);
                blitAt(effectFrames[panels.effectFrame], screen, effectPanel);
                blitAt(animationFrames[panels.animationFrame], screen, animationRect);
            },
        .onEvent =
            [&](const SDL_Event& event) {
                if (event.type == SDL_QUIT) {
                    // Closing the window is how desktop players quit: keep their scores.
                    saveScores();
                    quit = true;
                } else if (isKey(event, SDLK_ESCAPE)) {
                    saveScores();
                    quit = true;
                } else if (isKey(event, SDLK_F1)) {
                    OptionsPanel(screen, framePeriodMs).run();
                    enter.disarm();
                    axis.recentre();
                } else {
                    const ListInput input = readList(event, selection, 4, axis, enter.inputArmed);
                    if (input == ListInput::Chosen) choose();
                    if (input == ListInput::MovedByStick) return FrameLoop::NextFrame;
                }
                return FrameLoop::ReadOn;
            },
        .advance =
            [&] {
                if (programQuitRequested() && !quit) {
                    // The window was closed inside a game mode or before the menu showed.
                    saveScores();
                    quit = true;
                }
                panels.advance();
                enter.endFrame();
            },
        .finished = [&] { return quit; },
    });
    setLastWords(nullptr);
    Mix_FadeOutMusic(1000);
}

void MainMenu::activate(int entry, bool& quit) {
    switch (entry) {
    case EntryArcade: runArcade(); break;
    case EntryStageSelect: runStageSelect(); break;
    case EntryScore: runScoreScreen(); break;
    case EntryQuit:
        saveScores();
        quit = true;
        return;
    }
    dropQueuedInput();
    // The window was closed inside the mode: the whole program leaves.
    if (programQuitRequested()) quit = true;
    // An Escape earlier in the same frame saved before this mode ran, and the
    // menu leaves right after it: keep what the mode recorded.
    if (quit) saveScores();
}

void MainMenu::replaceStage(int index, std::unique_ptr<Stage> stage) { stages[index] = std::move(stage); }

void MainMenu::unlockUpTo(int rows) {
    if (progress >= rows) return;
    progress = rows;
    scoreFile->raiseProgress(rows);
}

void MainMenu::runArcade() {
    takeArt();
    blitAt(arcadeSplash, screen, makeRect(0, 0, 640, 480));
    flipScreen(screen);
    Mix_FadeOutMusic(500);
    Uint32 askedAt = 0;
    const BoardTicket ticket = askTicket(askedAt);
    // The wait for the ticket is the splash's own time.
    const Uint32 waited = askedAt == 0 ? 0 : std::min<Uint32>(realTicks() - askedAt, 8000);
    sleepMs(8000 - waited);
    // A window closed during the splash is the menu's to handle.
    if (windowCloseQueued()) return;

    int scoresBefore[stageCount];
    for (int slot = 0; slot < stageCount; ++slot) scoresBefore[slot] = scoreFile->scoreAt(slot);
    const int lives = unlimitedLives ? 99999 : 24;
    ReplayRecorder recorder(Replay::Arcade, 1, lives, 0, unlimitedLives);
    if (!ticket.text.empty()) recorder.playUnderTicket(ticket.text, askedAt);
    int lastStage = 0;
    // A display lost mid-run ends the program from inside a stage: the
    // scores and the run so far are kept on the way out.
    setLastWords([&] {
        saveScores();
        if (lastStage == 0) return;
        const Replay& soFar = recorder.finish(lastStage, Quit, stages[lastStage - 1]->getScore());
        // A stage that could not even load shows nothing worth keeping.
        if (soFar.frames > 0) keepReplay(soFar, scoresBefore);
    });
    const bool endingDue = playArcadeStages(lives, lastStage);
    setLastWords([this] { saveScores(); });
    // Written as soon as the run is over, not only when the menu is left:
    // nothing after this point can lose them.
    saveScores();
    if (lastStage > 0) {
        const Stage* last = stages[lastStage - 1].get();
        const Replay& replay = recorder.finish(lastStage, last->getResult(), last->getScore());
        tellRunEnded(replay);
        keepReplay(replay, scoresBefore);
    }
    if (!endingDue) return;
    EndingSequence ending(screen, framePeriodMs);
    ending.run();
}

bool MainMenu::playArcadeStages(int lives, int& lastStage) {
    const bool normal = !unlimitedLives;
    int score = 0;
    for (int k = 1; k <= stageCount; ++k) {
        // No next stage starts after a window close in the stage-clear sequence.
        if (programQuitRequested()) return false;
        Stage* stage = stages[k - 1].get();
        // Slot k - 1 holds stage k's running score, slot 7 stages 8 and 9, slot 8 a run's end.
        const int slot = k <= 7 ? k - 1 : 7;
        // A game over records the score into both: beating either is a new best.
        stage->setGameOverNote({.showsScore = true,
                                .recordsScore = true,
                                .bestToBeat = std::min(scoreFile->scoreAt(slot), scoreFile->scoreAt(8))});
        stage->setLives(lives);
        stage->setScore(score);
        lastStage = k;
        stage->run();
        const int result = stage->getResult();
        lives = stage->getLivesLeft();
        score = stage->getScore();
        if (result == Cleared && k < 9) {
            if (normal && k <= 7) {
                if (k >= 2) unlockUpTo(k);
                scoreFile->recordScore(slot, score);
            }
            continue;
        }
        if (result == Cleared) {  // the last stage
            if (normal) {
                unlockUpTo(8);
                scoreFile->recordScore(7, score);
                scoreFile->recordScore(8, score);
            }
            return !programQuitRequested();
        }
        // Stages 8 and 9 take the game-over path on a quit too.
        if (result == GameOver || k >= 8) {
            scoreFile->recordScore(slot, score);
            scoreFile->recordScore(8, score);
        }
        return false;
    }
    return false;
}

void MainMenu::keepReplay(const Replay& replay, const int* scoresBefore) {
    std::vector<int> bestSlots;
    for (int slot = 0; scoresBefore && slot < stageCount; ++slot)
        if (scoreFile->scoreAt(slot) > scoresBefore[slot]) bestSlots.push_back(slot);
    ReplayStore().keep(encodeReplay(replay), bestSlots);
}

void MainMenu::runStageSelect() {
    takeArt();
    // Higher than the design's 377, so the window's frame is not cut off at the screen's edge.
    const SDL_Rect animationRect = makeRect(menuLayout::listPilotX, menuLayout::listPilotY, menuLayout::listPilotSize,
                                            menuLayout::listPilotSize);
    listRow = 0;
    PanelAnimation panels;
    MenuStick axis;
    EnterGuard enter;
    bool done = false;
    FrameLoop loop(screen, framePeriodMs);

    auto unlocked = [&](int r) { return r <= progress - 1; };
    auto choose = [&]() {
        if (listRow == 8) done = true;
        if (!unlocked(listRow)) return;  // a locked row does nothing
        Mix_FadeOutMusic(500);
        Stage* stage = stages[listRow].get();
        stage->setLives(24);
        stage->setScore(0);
        stage->setGameOverNote({.showsScore = true});  // nothing is recorded here
        {
            Uint32 askedAt = 0;
            const BoardTicket ticket = askTicket(askedAt);
            ReplayRecorder recorder(Replay::StageSelect, listRow + 1, 24, 0, unlimitedLives);
            if (!ticket.text.empty()) recorder.playUnderTicket(ticket.text, askedAt);
            // A few seconds' try would push real runs out of the last ones kept.
            auto keepTry = [&](int result) {
                const Replay& replay = recorder.finish(listRow + 1, result, stage->getScore());
                const Uint32 playedMs = replay.frames * static_cast<Uint32>(framePeriodMs);
                if (playedMs < shortestKeptTryMs) return;
                tellRunEnded(replay);
                keepReplay(replay, nullptr);
            };
            setLastWords([&] {
                saveScores();
                keepTry(Quit);
            });
            stage->run();
            setLastWords([this] { saveScores(); });
            keepTry(stage->getResult());
        }
        saveScores();
        dropQueuedInput();
        enter.disarm();
        axis.recentre();
        if (programQuitRequested()) done = true;
    };

    const GlyphFont hint("./Images/Options/Font.png");
    auto practise = [&]() {
        PracticeSetup setup;
        setup.stage = listRow < practiceStages() ? listRow + 1 : 1;
        PracticePanel panel(screen, framePeriodMs);
        if (panel.run(setup, practiceStages())) runPractice(setup);
        dropQueuedInput();
        enter.disarm();
        axis.recentre();
        if (programQuitRequested()) done = true;
    };

    loop.play({
        .draw =
            [&] {
                if (!Mix_PlayingMusic()) playMusic(menuMusic, -1);
                blitAt(unlocked(listRow) ? levelStripsOpen[listRow] : levelStripsLocked[listRow], screen, leftPanel);
                // The other locked rows look locked too, not only the highlighted one.
                for (int row = 1; row < 8; ++row)
                    if (row != listRow && !unlocked(row))
                        blitAt(levelRowsDimmed[row], screen,
                               makeRect(menuLayout::listStripX, menuLayout::listRowTop + menuLayout::listRowStep * row,
                                        0, 0));
                blitAt(effectFrames[panels.effectFrame], screen, effectPanel);
                blitAt(animationFrames[panels.animationFrame], screen, animationRect);
                hint.drawCentred(screen, "TAB: PRACTICE", makeRect(247, 458, 393, 18));
            },
        .onEvent =
            [&](const SDL_Event& event) {
                // A window close leaves the program through the menu.
                if (event.type == SDL_QUIT || isKey(event, SDLK_ESCAPE)) {
                    done = true;
                } else if (isKey(event, practiceKey)) {
                    practise();
                    return FrameLoop::NextFrame;
                } else {
                    const ListInput input = readList(event, listRow, 9, axis, enter.inputArmed);
                    if (input == ListInput::Chosen) choose();
                    if (input == ListInput::MovedByStick) return FrameLoop::NextFrame;
                }
                return FrameLoop::ReadOn;
            },
        .advance =
            [&] {
                panels.advance();
                enter.endFrame();
            },
        .finished = [&] { return done; },
    });
}

void MainMenu::runPractice(const PracticeSetup& setup) {
    Mix_FadeOutMusic(500);
    Stage* stage = stages[setup.stage - 1].get();
    const int lives = setup.lives == 0 ? 99999 : setup.lives;
    // Every try starts from the same draw of the generator, so a retry is the
    // very run the first try was.
    const RandomGenerator::State start = gameRandom().state();
    // Decoded once for every try: a retry copies them instead.
    const KeptPictures keptPictures;
    for (bool again = true; again;) {
        gameRandom().restore(start);
        stage->setLives(lives);
        stage->setScore(0);
        stage->setGameOverNote({.showsScore = true});
        stage->setStart(setup.start());
        PracticeSeam seam;
        ReplayRecorder recorder(Replay::Practice, setup.stage, lives, 0, setup.lives == 0, setup.start());
        stage->run();
        const Replay& replay = recorder.finish(setup.stage, stage->getResult(), stage->getScore());
        if (replay.frames * static_cast<Uint32>(framePeriodMs) >= shortestKeptTryMs)
            ReplayStore::keepPractice(encodeReplay(replay));
        again = seam.retryAsked() && !programQuitRequested();
    }
}

void MainMenu::runScoreScreen() {
    takeArt();
    PanelAnimation panels;
    bool done = false;
    FrameLoop loop(screen, framePeriodMs);
    // Which slots have their best run to show; looked up again after each showing.
    bool hasReplay[stageCount];
    bool anyReplay = false;
    auto lookUpReplays = [&]() {
        ReplayStore store;
        anyReplay = false;
        for (int slot = 0; slot < stageCount; ++slot) anyReplay |= hasReplay[slot] = store.hasBest(slot);
    };
    lookUpReplays();
    // With a board named in the settings, S and then a slot's digit submit
    // the slot's best run; the board's news shows above the keys.
    const bool boardSet = sendsRunsToBoards() && !gameSettings().board.empty();
    std::unique_ptr<GlyphFont> newsFont;
    static const std::string chooseLine = "Submit: press the slot's digit";
    std::string headline, detail;
    headline.reserve(200);
    detail.reserve(200);
    unsigned newsSeen = ~0u;
    bool choosing = false;
    if (boardSet) {
        newsFont = std::make_unique<GlyphFont>("./Images/Options/Font.png");
        if (!board) board = std::make_unique<BoardClient>();
        // Once, and again when the options have named another board since.
        if (!board->busy() && (board->news(newsSeen, headline, detail) == 0 || greetedBoard != gameSettings().board)) {
            greetedBoard = gameSettings().board;
            board->tell("S then 1-9: submit a best run to", greetedBoard);
        }
    }
    // Right of the watch keys, above the key row; a long reason wraps upward.
    const int newsLeft = 299, newsFoot = 452, newsWidth = 640 - 3 - newsLeft;
    const int detailLines = 3, headlineLines = 2;

    loop.play({
        .draw =
            [&] {
                if (!Mix_PlayingMusic()) playMusic(menuMusic, -1);
                blitAt(scoreBackground, screen, leftPanel);
                blitAt(effectFrames[panels.effectFrame], screen, effectPanel);
                for (int row = 0; row < 9; ++row) scoreFonts[row]->drawNumber(scoreFile->scoreAt(row));
                // Beside the table, on the effect panel: the key that plays the slot's best run.
                for (int row = 0; row < 9; ++row)
                    if (hasReplay[row]) blitAt(watchMarks[row], screen, makeRect(251, 36 + 49 * row, 0, 0));
                blitAt(anyReplay ? scoreKeys : scoreKeysBack, screen, makeRect(247, 456, 0, 0));
                if (boardSet) {
                    newsSeen = board->news(newsSeen, headline, detail);
                    const int detailDrawn = newsFont->drawWrapped(
                        screen, choosing ? std::string_view() : detail,
                        makeRect(newsLeft, newsFoot - detailLines * GlyphFont::lineStep, newsWidth,
                                 detailLines * GlyphFont::lineStep),
                        detailLines);
                    const int headlineFoot = newsFoot - detailDrawn * GlyphFont::lineStep;
                    newsFont->drawWrapped(screen, choosing ? chooseLine : headline,
                                          makeRect(newsLeft, headlineFoot - headlineLines * GlyphFont::lineStep,
                                                   newsWidth, headlineLines * GlyphFont::lineStep),
                                          headlineLines);
                }
            },
        .onEvent =
            [&](const SDL_Event& event) {
                // A window close leaves the program through the menu.
                if (event.type == SDL_QUIT || isKey(event, SDLK_ESCAPE) || isKey(event, SDLK_RETURN) ||
                    (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == 1))
                    done = true;
                const int slot = event.type == SDL_KEYDOWN ? event.key.keysym.sym - SDLK_1 : -1;
                if (boardSet && !done && event.type == SDL_KEYDOWN) {
                    const bool submitting = choosing && slot >= 0 && slot < stageCount;
                    choosing = !choosing && isKey(event, SDLK_s);
                    if (submitting) submitBestRun(slot);
                    if (submitting || choosing) return FrameLoop::ReadOn;
                }
                if (!done && slot >= 0 && slot < stageCount && hasReplay[slot]) {
                    playBestReplay(slot);
                    lookUpReplays();
                    if (programQuitRequested()) done = true;
                    return FrameLoop::NextFrame;
                }
                return FrameLoop::ReadOn;
            },
        .advance = [&] { panels.advance(); },
        .finished = [&] { return done; },
    });
}

BoardTicket MainMenu::askTicket(Uint32& askedAtMs) {
    // Short enough that no one waits for a board that is away.
    const long ticketWaitMs = 1000;
    BoardTicket ticket;
    Settings& settings = gameSettings();
    if (settings.board.empty()) return ticket;
    if (prepareBoardIdentity(settings)) saveSettings(settingsFolder(), settings);
    askedAtMs = realTicks();
    if (!requestTicket(settings.board, settings.boardName, settings.boardToken, ticketWaitMs, ticket))
        return BoardTicket{};
    seedRandom(ticket.seed);
    return ticket;
}

void MainMenu::tellRunEnded(const Replay& replay) {
    if (replay.ticket.empty() || gameSettings().board.empty()) return;
    if (!board) board = std::make_unique<BoardClient>();
    board->tellRunEnded(gameSettings().board, replay.ticket, runDigest(replay));
}

void MainMenu::submitBestRun(int slot) {
    ReplayStore store;
    if (!store.hasBest(slot)) {
        board->tell("No best run is kept for slot " + std::to_string(slot + 1) + ".", "");
        return;
    }
    if (board->busy()) return;
    std::string bytes;
    const FileRead read = readRegularFile(store.bestPath(slot), maxReplayFileBytes, bytes);
    if (read.outcome != FileRead::Read) {
        board->tell("Cannot read the run:", read.reason);
        return;
    }
    Replay run;
    std::string reason;
    if (!decodeReplay(reinterpret_cast<const Uint8*>(bytes.data()), bytes.size(), "", run, reason)) {
        board->tell("Cannot read the run:", reason);
        return;
    }
    Settings& settings = gameSettings();
    // The name and its secret are kept before they are first sent.
    if (prepareBoardIdentity(settings)) saveSettings(settingsFolder(), settings);
    board->submit(settings.board, std::vector<Uint8>(bytes.begin(), bytes.end()), settings.boardName,
                  settings.boardToken, runDigest(run));
}

void MainMenu::playBestReplay(int slot) {
    ReplayStore store;
    const std::string path = store.bestPath(slot);
    Replay replay;
    std::string reason;
    if (!loadReplay(path, gameVersion(), replay, reason)) {
        std::fprintf(stderr, "Cannot play replay %s: %s\n", path.c_str(), reason.c_str());
        return;
    }
    Mix_FadeOutMusic(500);
    ReplayPlayer player(replay, screen, [this](int number) { return stages[number - 1].get(); });
    // From the stage whose score the slot keeps: stages 1 to 7 each their own,
    // the slot of stages 8 and 9 and the run total where the run ended.
    player.showFromStage = slot < 7 ? std::min(slot + 1, replay.endStage) : replay.endStage;
    if (player.showFromStage > replay.startStage) {
        // While the stages before it play through unseen, the card of the stage it starts at.
        const std::string card = "./Images/Fond/Fond" + std::to_string(player.showFromStage) + ".png";
        const OwnedSurface picture = loadImage(card.c_str());
        blitAt(picture, screen, makeRect(0, 0, 640, 480));
        flipScreen(screen);
    }
    player.allowTakeOver = true;
    player.allowSeeking = true;
    const ReplayPlayer::Outcome outcome = player.play();
    if (outcome == ReplayPlayer::Diverged)
        std::fprintf(stderr, "Replay %s went another way than recorded: %s\n", path.c_str(),
                     player.divergence().c_str());
    if (outcome == ReplayPlayer::TakenOver) ReplayStore::keepPractice(encodeReplay(player.practiceRun()));
    dropQueuedInput();
}
