#include "app/Program.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/MainMenu.h"
#include "app/OptionsPanel.h"
#include "app/TitleScreen.h"
#include "engine/CopyLock.h"
#include "engine/Display.h"
#include "engine/Owned.h"
#include "engine/QuitRequest.h"
#include "engine/Settings.h"
#include "engine/SafeFile.h"
#include "engine/SettingsFile.h"
#include "engine/Version.h"
#include "engine/platform/Platform.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayStore.h"
#include "replay/ReplayVerifier.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"

namespace {
const int framePeriodMs = 13;

// --window and --fullscreen choose the display for this run only.
bool fullScreenForThisRun(const CommandLine& options) {
    if (options.window) return false;
    if (options.fullScreen) return true;
    return gameSettings().fullScreen;
}

// SDL falls back to drivers that show nothing when there is no display;
// a game nobody can see must not start unless such a driver was asked for.
bool displayMissing() {
    char driver[64] = "";
    if (!SDL_VideoDriverName(driver, sizeof driver)) return false;
    if (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0) return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !asked || !std::strstr(asked, driver);
}

// Set before the window opens, so the window carries it from the start.
void setWindowIcon() {
    OwnedSurface icon(platform::decodePicture("./Images/Icon/ninefold-32.png"));
    if (icon) SDL_WM_SetIcon(icon, nullptr);
}

// Plays the file back and tells how it ended: 1 when it went another way.
int watchReplay(const std::string& path, const Replay& replay, SDL_Surface* screen) {
    StagesOnDemand stages(screen, framePeriodMs);
    ReplayPlayer player(replay, screen, [&](int number) { return stages(number); });
    player.allowTakeOver = true;
    player.allowSeeking = true;
    const ReplayPlayer::Outcome outcome = player.play();
    stages.clear();
    Mix_HaltMusic();
    switch (outcome) {
    case ReplayPlayer::AsRecorded:
        std::printf("Replay %s ended as recorded: stage %d, score %d, %u frames.\n", path.c_str(), replay.endStage,
                    replay.endScore, replay.frames);
        return 0;
    case ReplayPlayer::Diverged:
        std::fprintf(stderr, "Replay %s went another way than recorded: %s\n", path.c_str(),
                     player.divergence().c_str());
        return 1;
    case ReplayPlayer::TakenOver:
        std::printf("Replay %s taken over; the run played on is kept in Replays/Practice.\n", path.c_str());
        ReplayStore::keepPractice(encodeReplay(player.practiceRun()));
        return 0;
    case ReplayPlayer::Stopped:
    case ReplayPlayer::WindowClosed:
        std::printf("Replay %s stopped after %u of its %u frames.\n", path.c_str(), player.framesShown(),
                    replay.frames);
        return 0;
    }
    return 0;
}

// One line for each file; 0 only when every one plays as recorded. Nothing
// is opened, shown or heard, and nothing of the player's is read or written.
int verifyReplayFiles(const CommandLine& options) {
    VerifyLimits limits;
    limits.maxSeconds = options.maxSeconds;
    bool allOk = true;
    for (const std::string& path : options.verify) {
        std::string bytes;
        const FileRead read = readRegularFile(path, maxReplayFileBytes, bytes);
        Verdict verdict;
        if (read.outcome != FileRead::Read) {
            verdict.reason = read.error == EFBIG ? "the file is too large to be a replay" : read.reason;
        } else {
            verdict = verifyReplay(reinterpret_cast<const Uint8*>(bytes.data()), bytes.size(), limits);
        }
        allOk = allOk && verdict.outcome == Verdict::Outcome::Ok;
        std::printf("%s\n", verdictLine(path, verdict).c_str());
        std::fflush(stdout);
    }
    return allOk ? 0 : 1;
}

// Plays the run headless, drawn, and keeps every Nth frame as a PNG: how
// another build of the game is checked to show the same frames. The audio is
// opened, on no device and at no volume, so that the stages load their
// sounds as in play.
int writeReplayFrames(const CommandLine& options) {
    std::string bytes;
    const FileRead read = readRegularFile(options.replay, maxReplayFileBytes, bytes);
    if (read.outcome != FileRead::Read) {
        std::fprintf(stderr, "Cannot play replay %s: %s\n", options.replay.c_str(),
                     read.error == EFBIG ? "the file is too large to be a replay" : read.reason.c_str());
        return 1;
    }
    const int failure = makeFolder(options.framesTo);
    if (failure != 0) {
        std::fprintf(stderr, "Cannot write frames in %s: %s\n", options.framesTo.c_str(), std::strerror(failure));
        return 1;
    }
    // No sound card is opened: SDL's silent driver takes the samples.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) == 0) {
        Mix_VolumeMusic(0);
        Mix_Volume(-1, 0);
    }
    int written = 0;
    bool allWritten = true;
    FrameShots shots;
    shots.every = options.framesEvery;
    shots.drawnEach = options.framesDrawn;
    shots.shot = [&](int stage, Uint32 frame, SDL_Surface* screen) {
        char name[48];
        std::snprintf(name, sizeof name, "stage%d-frame%06u.png", stage, frame);
        std::string png, error;
        int writeError = 0;
        if (!encodeScreenPng(screen, png, error, true) || !replaceFile(options.framesTo, name, png, writeError)) {
            if (error.empty()) error = std::strerror(writeError);
            if (allWritten) std::fprintf(stderr, "Cannot write %s/%s: %s\n", options.framesTo.c_str(), name, error.c_str());
            allWritten = false;
            return;
        }
        ++written;
    };
    const Verdict verdict =
        verifyReplay(reinterpret_cast<const Uint8*>(bytes.data()), bytes.size(), VerifyLimits{}, shots);
    Mix_CloseAudio();
    std::printf("%s; %d frames written in %s\n", verdictLine(options.replay, verdict).c_str(), written,
                options.framesTo.c_str());
    std::fflush(stdout);
    return verdict.outcome == Verdict::Outcome::Ok && allWritten ? 0 : 1;
}

// A closed terminal or session ends the game as SIGTERM does, through the
// quit SDL makes of it, so the scores are saved on the way out.
void hangUp(int) { raise(SIGTERM); }

void handleSignals() {
    // Output to a closed pipe fails as a write, quietly, instead of killing.
    signal(SIGPIPE, SIG_IGN);
    struct sigaction action = {};
    action.sa_handler = hangUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

// The files a save killed before its rename left behind; only this copy
// writes here, as it holds the lock.
void removeStrandedSaves() {
    for (const char* folder : {"./Save", "./Replays", "./Replays/Practice", "./Screenshots"}) removeStrandedTemporaries(folder);
}

}  // namespace

int runProgram(int argc, char** argv) {
    handleSignals();
    const CommandLine options = parseCommandLine(argc, argv);
    if (options.action == CommandLine::VerifyReplay) return verifyReplayFiles(options);
    if (options.action == CommandLine::ReplayFrames) return writeReplayFrames(options);
    if (options.action != CommandLine::Play) return answerCommandLine(options, stdout, stderr);
    return runProgram(options);
}

int runProgram(const CommandLine& options) {
    // A file that cannot be played is told before any window opens.
    Replay replay;
    if (!options.replay.empty()) {
        std::string reason;
        if (!loadReplay(options.replay, gameVersion(), replay, reason)) {
            std::fprintf(stderr, "Cannot play replay %s: %s\n", options.replay.c_str(), reason.c_str());
            return 1;
        }
    } else {
        // Watching a replay writes nothing the lock guards (a screenshot gets
        // a fresh name), so a replay may be watched beside a game.
        if (!playAlone("./ninefold.lock")) return 1;
        removeStrandedSaves();
    }
    std::atexit(SDL_Quit);
    // Runs before SDL_Quit: what a run owes is saved however exit() is reached.
    sayLastWordsAtExit();

    // Read first: the player's display choice decides the video mode.
    Settings& settings = gameSettings();
    loadSettings(settingsPath(settingsFolder()), settings);

    // The video mode is set before SDL_Init, and the audio opened in between.
    setWindowIcon();
    SDL_Surface* screen = openDisplay(fullScreenForThisRun(options), settings.windowScale);
    if (!screen) {
        std::fprintf(stderr, "Unable to set 640x480 video: %s\n", SDL_GetError());
        return 1;
    }
    if (displayMissing()) {
        std::fprintf(stderr, "Unable to set 640x480 video: no display available\n");
        return 1;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) < 0) {
        std::printf("Warning: Couldn't set 44100 Hz 16-bit audio\n Reason: %s\n", SDL_GetError());
    }
    applyVolumes(settings);
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_ShowCursor(0);
    SDL_WM_SetCaption("Ninefold", "Ninefold");
    endWhenDisplayIsLost();
    OptionsPanel::setDisplayHook(setDisplayMode);

    if (!options.replay.empty()) return watchReplay(options.replay, replay, screen);

    auto title = std::make_unique<TitleScreen>(screen, framePeriodMs);
    auto menu = std::make_unique<MainMenu>(screen, framePeriodMs);
    // A few milliseconds of a 13 ms frame the title spends waiting anyway.
    title->setBetweenFrames([&menu] { menu->prepareArt(3.0); });
    int choice = title->run();
    title.reset();  // its pictures go before the menu's are shown
    if (choice != TitleQuit) menu->run(choice == TitleStartUnlimited);
    return 0;
}
