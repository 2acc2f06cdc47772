// Drives the whole game headless under the virtual clock, for the leak check
// and the soak (scripts/leaks.sh, scripts/soak.sh):
//
//   ninefold_drive menu           title -> menu -> score screen -> menu -> Quit entry
//   ninefold_drive stage N        title -> menu -> stage list -> stage N (1-8)
//                                 played to its clear -> back out through the list and menu
//   ninefold_drive soak [SEED] [MINUTES] [RECORD]
//                                 random play of menus and stages, seeded, for
//                                 MINUTES of game time (180 by default); every
//                                 input is written to RECORD (soak-SEED.log)
//   ninefold_drive replay RECORD  plays a record back and checks it ends alike
//
// It runs in a fresh temporary folder with links to the generated Images/
// and Sound/, so the score file starts empty. Exit code 0 when every check held.
#include <SDL.h>
#include <SDL_mixer.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "app/Program.h"
#include "app/ScoreFile.h"
#include "app/TitleScreen.h"
#include "engine/QuitRequest.h"
#include "engine/VirtualSeam.h"
#include "stages/StageLoop.h"
#include "tests/Autopilot.h"

namespace fs = std::filesystem;

namespace {

// Frame period in milliseconds, given to the title and the menu; the scripts below count the frame
// numbers that onDelay receives, not milliseconds.
const int framePeriodMs = 13;

// ------------------------------------------------------------ surroundings

std::string workDir;

void enterWorkDir() {
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the folder's real name.
    std::string pattern = (fs::temp_directory_path() / "ninefold-drive-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        perror("mkdtemp");
        exit(2);
    }
    workDir = pattern;
    // The links are made while the drive still stands in the caller's folder. Every later relative
    // path, such as Save/Save.zrd, lands in the fresh folder because of the current_path call that
    // follows.
    fs::create_directory_symlink(fs::path(NINEFOLD_RUN_DIR) / "Images", fs::path(workDir) / "Images");
    fs::create_directory_symlink(fs::path(NINEFOLD_RUN_DIR) / "Sound", fs::path(workDir) / "Sound");
    fs::current_path(workDir);
}

// Moves to the root first, because the folder being removed is the current one. remove_all deletes
// the Images and Sound links themselves, not what they point to.
void leaveWorkDir() {
    fs::current_path("/");
    std::error_code ignored;
    fs::remove_all(workDir, ignored);
}

// Returns the number after the field's prefix in /proc/self/status, in kB. For "VmRSS:   51234 kB"
// atol skips the spaces and stops at " kB", giving 51234. The last matching line wins, and the
// result is -1 when the file cannot be opened or no line matches.
long statusKb(const char* field) {
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    const size_t length = strlen(field);
    while (status && fgets(line, sizeof line, status))
        if (strncmp(line, field, length) == 0) kb = atol(line + length);
    if (status) fclose(status);
    return kb;
}

double cpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // User plus system time. The two microsecond parts are summed before dividing, so 0.7 s and
    // 0.6 s correctly add up to 1.3 s.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reads the whole file as bytes; a missing file gives an empty text.
std::string readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The start-up steps of the program, once for the whole drive.
SDL_Surface* startUp() {
    // Overwrite flag 0 keeps any driver already chosen in the caller's environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
    // Audio that fails to open is only reported; the drive goes on without sound.
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) < 0) printf("No audio: %s\n", SDL_GetError());
    // No screen or a failed SDL_Init ends the drive with code 2, the same as a usage error.
    if (!screen || SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        fprintf(stderr, "SDL: %s\n", SDL_GetError());
        exit(2);
    }
    return screen;
}

void shutDown() {
    Mix_CloseAudio();
    SDL_Quit();
}

// The kind letters are those of the record format: K is a key down for key a, A is axis a moved to
// value b, and B is button a pressed. Any other letter gives a window close. b is used only for an
// axis, and the zeroed event leaves every unused field at 0.
SDL_Event makeEvent(char kind, int a, int b) {
    SDL_Event event = {};
    switch (kind) {
    case 'K':
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = static_cast<SDLKey>(a);
        break;
    case 'A':
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = static_cast<Uint8>(a);
        event.jaxis.value = static_cast<Sint16>(b);
        break;
    case 'B':
        event.type = SDL_JOYBUTTONDOWN;
        event.jbutton.button = static_cast<Uint8>(a);
        event.jbutton.state = SDL_PRESSED;
        break;
    default:
        event.type = SDL_QUIT;
    }
    return event;
}

void push(char kind, int a = 0, int b = 0) {
    SDL_Event event = makeEvent(kind, a, b);
    SDL_PushEvent(&event);
}

// ------------------------------------------------------------ one session

// The program's steps after start-up, with the screens kept visible to the
// input script: the title, then the menu unless the player left on the title.
struct Session {
    // Non-null only while run is inside that screen's lifetime, so the onDelay callbacks below can
    // tell which screen is live.
    TitleScreen* title = nullptr;
    MainMenu* menu = nullptr;

    // The stage whose frame loop runs now, or null.
    StageLoop* playing(int* index = nullptr) const {
        // A stage counts as playing when it has a hero. The first such stage in index order is
        // returned, and its index is written when asked for. Entries that are not StageLoops give
        // null from dynamic_cast and are skipped.
        if (!menu) return nullptr;
        for (int k = 0; k < MainMenu::stageCount; ++k) {
            auto* stage = dynamic_cast<StageLoop*>(menu->stageAt(k));
            if (stage && stage->getHero()) {
                if (index) *index = k;
                return stage;
            }
        }
        return nullptr;
    }

    // Runs the title and the menu; `check` sees the menu before it is deleted.
    template <typename Check>
    void run(SDL_Surface* screen, Check check) {
        // Runs first in every session, because the soak runs sessions back to back and the
        // previous one may have ended on a window close.
        clearProgramQuit();
        title = new TitleScreen(screen, framePeriodMs);
        // Built before the title runs, so check always gets a menu, even when the player quits on
        // the title; menuRan is then false.
        menu = new MainMenu(screen, framePeriodMs);
        int choice = title->run();
        delete title;
        title = nullptr;
        const bool menuRan = choice != TitleQuit;
        if (menuRan) menu->run(choice == TitleStartUnlimited);
        check(*menu, menuRan);
        delete menu;
        menu = nullptr;
    }
};

// What the score file on disk must hold after a menu that ran: exactly what
// the menu kept (five digits at most), no slot lower than before, ten lines.
struct ScoreWatch {
    // The contents read back after the last session that ran a menu. They start at zero slots and
    // progress 1, and each check demands that nothing falls below them.
    int slots[9] = {};
    int progress = 1;
    long faults = 0;

    void check(MainMenu& menu, bool menuRan) {
        // Read whether or not the menu ran; the bytes are only looked at when it did.
        const std::string bytes = readAll("Save/Save.zrd");
        if (!menuRan) return;
        // Ten lines of five characters: exactly 60 bytes, with a newline at each index where i % 6
        // == 5 (5, 11, …, 59) and nowhere else.
        bool wellFormed = bytes.size() == 60;
        for (size_t i = 0; wellFormed && i < bytes.size(); ++i) wellFormed = (bytes[i] == '\n') == (i % 6 == 5);
        // A freshly built ScoreFile is compared with the one the menu kept; progress must match
        // and may not drop.
        ScoreFile reread;
        ScoreFile& kept = menu.getScoreFile();
        bool same = reread.getProgress() == kept.getProgress() && reread.getProgress() >= progress;
        for (int s = 0; s < 9; ++s) {
            // The file keeps five digits at most, so a kept score of 123456 must read back as
            // 99999.
            const int expected = kept.scoreAt(s) > 99999 ? 99999 : kept.scoreAt(s);
            same = same && reread.scoreAt(s) == expected && reread.scoreAt(s) >= slots[s];
            // Updated even after a fault, so the next session is compared with what the file holds
            // now rather than failing again on the same drop.
            slots[s] = reread.scoreAt(s);
        }
        progress = reread.getProgress();
        if (!wellFormed || !same) {
            ++faults;
            fprintf(stderr, "score file fault: %zu bytes, well formed %d, same as the menu's %d\n", bytes.size(),
                    wellFormed, same);
        }
    }
};

// ------------------------------------------------------------ scripted paths

int driveMenuPath() {
    // Through the real entry point: title, menu, score screen, Quit entry.
    std::map<long, std::vector<SDL_Event>> script = {
        {25, {makeEvent('K', SDLK_RETURN, 0)}},  {50, {makeEvent('K', SDLK_RETURN, 0)}},
        {75, {makeEvent('K', SDLK_RETURN, 0)}},  {100, {makeEvent('K', SDLK_DOWN, 0)}},
        {110, {makeEvent('K', SDLK_DOWN, 0)}},   {120, {makeEvent('K', SDLK_RETURN, 0)}},
        {150, {makeEvent('K', SDLK_ESCAPE, 0)}}, {170, {makeEvent('K', SDLK_DOWN, 0)}},
        {190, {makeEvent('K', SDLK_RETURN, 0)}}, {2000, {makeEvent('Q', 0, 0)}}};
    // This path skips startUp because runProgram does its own start-up, so the dummy drivers are
    // chosen here.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    VirtualSeam seam;
    // Pushes the events scripted for exactly this frame; frames with no entry push nothing.
    seam.onDelay = [&](long frame) {
        auto due = script.find(frame);
        if (due != script.end())
            for (SDL_Event event : due->second) SDL_PushEvent(&event);
    };
    // The real entry point, so the title, menu, score screen and Quit entry run as in a normal
    // start.
    const int code = runProgram();
    Mix_CloseAudio();
    const bool saved = fs::exists("Save/Save.zrd");
    printf("menu path: exit code %d, %ld frames, score file %s\n", code, seam.delayCount(),
           saved ? "saved" : "missing");
    // Passes when the exit code is 0, the score file exists, and the frame count lies between 190
    // and 2000. 190 is the frame of the last scripted key. The window close at 2000 would only be
    // reached if the Quit entry had not ended the program.
    return code == 0 && saved && seam.delayCount() > 190 && seam.delayCount() < 2000 ? 0 : 1;
}

int driveStagePath(int number) {
    // The stage list has eight rows; any other number ends with code 2.
    if (number < 1 || number > 8) {
        fprintf(stderr, "the stage list offers stages 1 to 8\n");
        return 2;
    }
    // Every row open.
    fs::create_directory("Save");
    // Written before start-up and before the session runs.
    std::ofstream("Save/Save.zrd") << "UPKHT\nedadg\nagf`d\nebhee\ndbgif\ncabab\nchcgi\ngggi`\n`ig`c\n`bbg`\n";
    SDL_Surface* screen = startUp();
    VirtualSeam seam;
    Session session;
    long played = 0, after = 0;
    int result = -1;
    // While a stage plays, the autopilot drives it and played counts its frames. Outside a stage,
    // any keys the autopilot left held are released first, and then the menu script below runs.
    seam.onDelay = [&](long frame) {
        if (StageLoop* stage = session.playing()) {
            autopilot(seam, *stage);
            ++played;
            return;
        }
        for (SDLKey key : {SDLK_LEFT, SDLK_RIGHT, SDLK_g, SDLK_f, SDLK_d}) seam.release(key);
        // Return on frames 25, 50 and 75.
        if (frame % 25 == 0 && frame <= 75) push('K', SDLK_RETURN);  // through the title
        if (frame == 100) push('K', SDLK_DOWN);
        if (frame == 110) push('K', SDLK_RETURN);  // the stage list
        if (frame == 120) {
            // number - 1 Down presses, then joystick button 1 to choose the row. For stage 3 that
            // is two Downs and the button.
            for (int row = 1; row < number; ++row) push('K', SDLK_DOWN);
            push('B', 1);
        }
        // after counts only menu frames once the stage has been played. Every 50th of them sends
        // Escape, backing out through the list and the menu.
        if (played > 0 && ++after % 50 == 0) push('K', SDLK_ESCAPE);
        // From frame 200000 on, a window close is pushed every frame; this bounds a run whose
        // stage never ends.
        if (frame > 200000) push('Q');
    };
    // The stage's result is read inside check, because the menu that owns the stage is deleted
    // right after.
    session.run(screen, [&](MainMenu& menu, bool) { result = menu.stageAt(number - 1)->getResult(); });
    shutDown();
    printf("stage %d: %ld frames in the stage, result %d (0 = cleared), %ld frames in all\n", number, played, result,
           seam.delayCount());
    // Passes only when the stage ran for at least one frame and ended Cleared.
    return played > 0 && result == Cleared ? 0 : 1;
}

// ------------------------------------------------------------ random play

// One line per input: "<frame> K|A|B|Q <a> <b>" for a pushed event (key,
// axis, button, window close), "<frame> H <key> <0|1>" for a held key.
struct InputRecord {
    // out is set only while recording. In replay, each record line is stored under its frame
    // without the frame number: "12 B 1 0" becomes " B 1 0" under key 12.
    FILE* out = nullptr;
    std::map<long, std::vector<std::string>> replay;

    void write(long frame, char kind, int a, int b) {
        if (out) fprintf(out, "%ld %c %d %d\n", frame, kind, a, b);
    }
};

// The keys random play may hold down; only changes to these are written as H lines.
const SDLKey heldKeys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_g, SDLK_f, SDLK_d};

struct SoakStats {
    // endings counts clears of the stage at index 8.
    long sessions = 0, titleQuits = 0, stageRuns = 0, clears = 0, gameOvers = 0, quits = 0, endings = 0;
    long stageFrames = 0;
};

int driveSoak(unsigned long seed, double minutes, const std::string& recordPath, const std::string& replayPath) {
    InputRecord record;
    std::string header;
    std::string expectedEnd;
    // In replay, the header's seed and minutes replace the arguments, so the run lasts the same
    // game time. "# end" gives the summary line the replay must reproduce.
    if (!replayPath.empty()) {
        std::ifstream in(replayPath);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("# seed ", 0) == 0) {
                std::istringstream(line.substr(7)) >> seed >> minutes;
            } else if (line.rfind("# end ", 0) == 0) {
                expectedEnd = line.substr(6);
            } else if (!line.empty() && line[0] != '#') {
                std::istringstream fields(line);
                long frame;
                fields >> frame;
                std::string rest;
                std::getline(fields, rest);
                record.replay[frame].push_back(rest);
            }
        }
        printf("replaying %s: seed %lu, %.0f minutes\n", replayPath.c_str(), seed, minutes);
    } else {
        record.out = fopen(recordPath.c_str(), "w");
        if (!record.out) {
            perror(recordPath.c_str());
            return 2;
        }
        // Minutes are written with three decimals, and replay reads them back through the "# seed"
        // line.
        fprintf(record.out, "# seed %lu %.3f\n", seed, minutes);
    }
    const bool replaying = !replayPath.empty();

    SDL_Surface* screen = startUp();
    VirtualSeam seam;
    const Uint32 startTicks = seam.ticks();
    // Game time in virtual milliseconds: 180 minutes gives 10,800,000.
    const Uint32 gameMs = static_cast<Uint32>(minutes * 60000.0);
    std::mt19937_64 random(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    Session session;
    ScoreWatch scores;
    SoakStats stats;
    // The state of each held key as last written to the record, so only changes produce H lines.
    Uint8 held[SDLK_LAST] = {};
    StageLoop* lastStage = nullptr;
    int lastIndex = -1;
    bool autopiloting = false;

    // The bookkeeping down to stageFrames runs in both modes, so a replay counts sessions and
    // stages exactly as the recording did.
    seam.onDelay = [&](long frame) {
        int index = -1;
        StageLoop* stage = session.playing(&index);
        // A stage that was playing on the previous frame and is not playing now is tallied by its
        // result; lastIndex is that stage's index.
        if (lastStage && stage != lastStage) {
            const int result = lastStage->getResult();
            stats.clears += result == Cleared;
            stats.gameOvers += result == GameOver;
            stats.quits += result == Quit;
            stats.endings += result == Cleared && lastIndex == 8;
        }
        if (stage && stage != lastStage) {
            ++stats.stageRuns;
            // In replay no chance is drawn. The autopilot's key changes were written as H lines
            // while recording, and they come back from the record.
            if (!replaying) autopiloting = chance(0.6);
        }
        lastStage = stage;
        lastIndex = index;
        stats.stageFrames += stage != nullptr;

        // In replay, only the lines stored for this frame are applied: H lines press or release a
        // key, and every other line is pushed as an event.
        if (replaying) {
            auto due = record.replay.find(frame);
            if (due == record.replay.end()) return;
            for (const std::string& line : due->second) {
                char kind;
                int a, b;
                std::istringstream(line) >> kind >> a >> b;
                if (kind == 'H') {
                    if (b) seam.press(static_cast<SDLKey>(a));
                    else seam.release(static_cast<SDLKey>(a));
                } else {
                    push(kind, a, b);
                }
            }
            return;
        }

        // Pushes the event and writes it to the record under the current frame.
        auto event = [&](char kind, int a = 0, int b = 0) {
            push(kind, a, b);
            record.write(frame, kind, a, b);
        };
        if (stage) {
            if (autopiloting) {
                autopilot(seam, *stage);
            } else if (chance(0.08)) {
                // On about 8% of frames, one of the seven held keys is toggled.
                const SDLKey key = heldKeys[random() % (sizeof heldKeys / sizeof heldKeys[0])];
                if (seam.keyState()[key]) seam.release(key);
                else seam.press(key);
            }
            // Return ends a game-over screen; Escape and the window close leave.
            if (chance(1.0 / 300)) event('K', SDLK_RETURN);
            // While the autopilot plays, Escape comes about once in 40000 frames; otherwise about
            // once in 12000.
            if (chance(autopiloting ? 1.0 / 40000 : 1.0 / 12000)) event('K', SDLK_ESCAPE);
            if (chance(1.0 / 400000)) event('Q');
        } else {
            // Menus always start from no held keys; these releases are recorded as H lines below.
            for (SDLKey key : heldKeys) seam.release(key);
            if (chance(1.0 / 15)) {
                static const struct { char kind; int a; double weight; } menuInputs[] = {
                    {'K', SDLK_DOWN, 3},   {'K', SDLK_UP, 2},     {'K', SDLK_RETURN, 3}, {'B', 1, 1},
                    {'B', 0, 0.5},         {'A', 1, 1},           {'A', 0, 0.3},         {'K', SDLK_ESCAPE, 0.8},
                    {'K', SDLK_j, 0.4},    {'K', SDLK_SPACE, 0.2}, {'Q', 0, 0.03}};
                double total = 0;
                for (const auto& input : menuInputs) total += input.weight;
                // The weights add up to 12.23. A pick of 4.0 leaves 1.0 after Down's 3, then -1.0
                // after Up's 2, so Up is chosen. The first weight that brings pick to zero or
                // below wins.
                double pick = std::uniform_real_distribution<double>(0, total)(random);
                for (const auto& input : menuInputs) {
                    if ((pick -= input.weight) > 0) continue;
                    // Axis values are uniform over -32768 to 32767; other events get 0.
                    const int b = input.kind == 'A' ? static_cast<int>(random() % 65536) - 32768 : 0;
                    event(input.kind, input.a, b);
                    break;
                }
            }
        }
        // Held keys as they stand after this frame's script.
        for (SDLKey key : heldKeys) {
            const Uint8 now = seam.keyState()[key];
            if (now != held[key]) record.write(frame, 'H', key, now);
        }
        for (SDLKey key : heldKeys) held[key] = seam.keyState()[key];
    };

    const double startCpu = cpuSeconds();
    long firstRss = -1, firstPeak = -1, highestRss = 0;
    Uint32 nextReport = 0;
    // Sessions are never cut short, so the last one may run past gameMs.
    while (seam.ticks() - startTicks < gameMs) {
        ++stats.sessions;
        session.run(screen, [&](MainMenu& menu, bool menuRan) {
            stats.titleQuits += !menuRan;
            scores.check(menu, menuRan);
        });
        // Measured between sessions, once both screens are deleted. The first session sets the
        // baseline.
        const long rss = statusKb("VmRSS:");
        if (firstRss < 0) {
            firstRss = rss;
            firstPeak = statusKb("VmHWM:");
        }
        if (rss > highestRss) highestRss = rss;
        const Uint32 played = seam.ticks() - startTicks;
        if (played >= nextReport) {
            printf("game %3u min  cpu %6.0f s  sessions %ld  stages %ld (clear %ld, over %ld, left %ld, endings %ld)"
                   "  rss %ld kB  peak %ld kB\n",
                   played / 60000, cpuSeconds() - startCpu, stats.sessions, stats.stageRuns, stats.clears,
                   stats.gameOvers, stats.quits, stats.endings, rss, statusKb("VmHWM:"));
            fflush(stdout);
            // A progress line every 10 minutes of game time.
            nextReport = played + 10 * 60000;
        }
    }
    const std::string finalFile = readAll("Save/Save.zrd");
    std::string fileHex;
    // The file is put in hex so the end line stays a single line despite the file's newlines.
    for (unsigned char c : finalFile) {
        char two[3];
        snprintf(two, sizeof two, "%02x", c);
        fileHex += two;
    }
    char end[512];
    // The frame count, ticks, sessions, stage runs and final score file have to come out the same
    // in a replay. Any divergence in play that changes them shows up here.
    snprintf(end, sizeof end, "frames %ld ticks %u sessions %ld stages %ld file %s", seam.delayCount(),
             seam.ticks() - startTicks, stats.sessions, stats.stageRuns, fileHex.c_str());
    const long lastRss = statusKb("VmRSS:");
    const long lastPeak = statusKb("VmHWM:");
    shutDown();

    printf("game time %.1f min in %ld frames, cpu %.1f s\n", (seam.ticks() - startTicks) / 60000.0,
           seam.delayCount(), cpuSeconds() - startCpu);
    printf("sessions %ld (title quits %ld), stage runs %ld (cleared %ld, game over %ld, left %ld), endings %ld, "
           "frames in stages %ld\n",
           stats.sessions, stats.titleQuits, stats.stageRuns, stats.clears, stats.gameOvers, stats.quits,
           stats.endings, stats.stageFrames);
    printf("rss after the first session %ld kB (peak %ld kB); at the end %ld kB (peak %ld kB); highest between "
           "sessions %ld kB\n",
           firstRss, firstPeak, lastRss, lastPeak, highestRss);
    printf("score file: %ld faults; progress %d, slots", scores.faults, scores.progress);
    for (int slot : scores.slots) printf(" %d", slot);
    printf("\n");

    // Score-file faults give 1, and so does a replay whose end line differs.
    int code = scores.faults == 0 ? 0 : 1;
    if (record.out) {
        fprintf(record.out, "# end %s\n", end);
        fclose(record.out);
    } else if (expectedEnd != end) {
        printf("replay ended otherwise:\n  recorded %s\n  replayed %s\n", expectedEnd.c_str(), end);
        code = 1;
    } else {
        printf("replay ended as recorded\n");
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string record;
    if (mode == "soak" || mode == "replay") {
        // Written where the caller stands, not in the temporary folder.
        const std::string given = mode == "soak" ? (argc > 4 ? argv[4] : "") : (argc > 2 ? argv[2] : "");
        // The default seed is 1, the same as below, so a soak with no RECORD writes soak-1.log.
        const unsigned long seed = mode == "soak" && argc > 2 ? strtoul(argv[2], nullptr, 10) : 1;
        // Made absolute before enterWorkDir changes the current folder.
        record = fs::absolute(given.empty() ? "soak-" + std::to_string(seed) + ".log" : given).string();
    }
    enterWorkDir();
    // Stays 2 when the arguments match no mode.
    int code = 2;
    if (mode == "menu") {
        code = driveMenuPath();
    } else if (mode == "stage" && argc > 2) {
        code = driveStagePath(atoi(argv[2]));
    } else if (mode == "soak") {
        const unsigned long seed = argc > 2 ? strtoul(argv[2], nullptr, 10) : 1;
        const double minutes = argc > 3 ? atof(argv[3]) : 180;
        code = driveSoak(seed, minutes, record, "");
    } else if (mode == "replay" && argc > 2) {
        // Seed and minutes of 0 are replaced by the record's "# seed" line.
        code = driveSoak(0, 0, "", record);
    } else {
        fprintf(stderr, "usage: %s menu | stage N | soak [SEED] [MINUTES] [RECORD] | replay RECORD\n", argv[0]);
    }
    leaveWorkDir();
    return code;
}
