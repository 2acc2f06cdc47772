// Start-up figures: time from process start to the first title frame on
// screen, from the title's last frame to the menu's first, and peak memory
// at the menu; with where the time to the first title frame goes.
// Each run is a fresh process (this program started again) playing the real
// start-up under a virtual clock, so the title's and menu's pauses cost no
// waiting: Enter is pressed at once on every title phase.
// Run it from the folder that holds Images/, Sound/ and Save/:
//   cd build/run && ../bench/startup_bench [runs]
// Side by side with the bare SDL program (bench/bare_sdl), alternating runs:
//   cd build/run && ../bench/startup_bench --versus-bare [runs]
// There each round runs the bare program, the game with Enter pressed at once
// (its first menu frame as early as it can come) and the game with the title
// held for a second as a player would (the menu's pictures then had the
// title's time to get ready).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "app/Program.h"
#include "bench/BenchSupport.h"
#include "bench/StartupInterposers.h"

namespace {

void push(SDL_Event event) { SDL_PushEvent(&event); }

SDL_Event key(SDLKey sym) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    return event;
}

// A frame counts once it is on screen: the return of its flip.
class ShownSeam : public VirtualSeam {
public:
    void flip(SDL_Surface* screen) override {
        SDL_Flip(screen);
        shown.push_back(wallMs());
        if (shown.size() == 1) {
            timespec t;
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            cpuBeforeTitle = t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            threadCpuBeforeTitle = t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
        }
        if (shown.size() == 1)
            for (int part = 0; part < PartCount; ++part) {
                beforeTitle[part] = spent[part];
                callsBeforeTitle[part] = calls[part];
            }
    }
    std::vector<double> shown;
    double cpuBeforeTitle = 0;  // every thread of the process, since it started
    double threadCpuBeforeTitle = 0;  // the game's own thread
    double beforeTitle[PartCount] = {};
    int callsBeforeTitle[PartCount] = {};
};

// Resident memory of this process by kind, in KiB: a field of /proc/self/status.
long statusKb(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0) kb = std::atol(line + length);
    std::fclose(status);
    return kb;
}

// The child: the real start-up. Title frames 1 to 4 each see an Enter (the
// first is still ignored, as the title ignores Enter in its first frame),
// flip 5 is the menu's first frame. With `holdMs`, the title's last phase
// first plays that long on the real clock, frame by frame, as it would
// while a player looks at it.
int child(double startedMs, const char* reportPath, long holdMs) {
    const double mainEntered = wallMs();
    ShownSeam seam;
    const long held = holdMs / 13;  // frames
    long menuPeak = 0, menuAnon = 0, menuFile = 0;
    seam.onDelay = [&](long wait) {
        if (wait >= 3 && wait < 3 + held) {
            std::this_thread::sleep_for(std::chrono::milliseconds(13));
            return;
        }
        if (wait <= 3 + held) push(key(SDLK_RETURN));
        if (wait == 200 + held) {
            menuPeak = peakRssKb();
            menuAnon = statusKb("RssAnon:");
            menuFile = statusKb("RssFile:");
            push(key(SDLK_ESCAPE));
        }
    };
    const int code = runProgram();
    FILE* report = std::fopen(reportPath, "w");
    const size_t menu = 4 + held;  // the menu's first flip
    if (!report || seam.shown.size() <= menu) return 1;
    std::fprintf(report, "%f %f %f %f %f %ld %ld %ld", mainEntered - startedMs, seam.shown[0] - startedMs,
                 seam.cpuBeforeTitle, seam.shown[menu] - seam.shown[menu - 1], seam.shown[menu] - startedMs, menuPeak,
                 menuAnon, menuFile);
    for (int part = 0; part < PartCount; ++part) std::fprintf(report, " %f %d", seam.beforeTitle[part], seam.callsBeforeTitle[part]);
    std::lock_guard<std::mutex> guard(accounts);
    std::fprintf(report, " %f %d %f\n", workerSpent, workerCalls, seam.threadCpuBeforeTitle);
    std::fclose(report);
    return code;
}

double median(std::vector<double> values) { return figuresOf(std::move(values)).median; }

// One run's figures, as a child reports them.
struct Run {
    double entry = 0, title = 0, titleCpu = 0, menuGap = 0, menu = 0;
    long peakKb = 0, anonKb = 0, fileKb = 0;
    double parts[PartCount] = {};
    int partCalls[PartCount] = {};
    double worker = 0;
    int workerCalls = 0;
    double threadCpu = 0;  // the game's thread to its first frame; the bare program has only the one
};

// Starts `program` as a fresh process with --child and reads its report.
bool runChild(const char* program, const std::string& reportPath, long holdMs, bool withParts, Run& run) {
    const double started = wallMs();
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string startedText = std::to_string(started);
        const std::string holdText = std::to_string(holdMs);
        execl(program, program, "--child", startedText.c_str(), reportPath.c_str(),
              withParts ? holdText.c_str() : nullptr, nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    FILE* report = std::fopen(reportPath.c_str(), "r");
    bool read = report && std::fscanf(report, "%lf %lf %lf %lf %lf %ld %ld %ld", &run.entry, &run.title, &run.titleCpu,
                                      &run.menuGap, &run.menu, &run.peakKb, &run.anonKb, &run.fileKb) == 8;
    for (int part = 0; read && withParts && part < PartCount; ++part)
        read = std::fscanf(report, "%lf %d", &run.parts[part], &run.partCalls[part]) == 2;
    if (read && withParts) read = std::fscanf(report, "%lf %d %lf", &run.worker, &run.workerCalls, &run.threadCpu) == 3;
    if (!withParts) run.threadCpu = run.titleCpu;
    if (report) std::fclose(report);
    std::remove(reportPath.c_str());
    if (!read) std::fprintf(stderr, "%s failed (status %d)\n", program, status);
    return read;
}

template <typename Field>
double medianOf(const std::vector<Run>& runs, Field field) {
    std::vector<double> values;
    for (const Run& run : runs) values.push_back(field(run));
    return median(values);
}

// The bare program, the game with Enter at once and the game with its title
// held, one after the other, `rounds` times; medians side by side.
int versusBare(int rounds) {
    const std::string self = "/proc/self/exe";
    char path[4096] = {};
    if (readlink(self.c_str(), path, sizeof path - 1) <= 0) return 1;
    std::string bare = path;
    bare = bare.substr(0, bare.rfind('/') + 1) + "bare_sdl";
    const std::string reportPath = "/tmp/ninefold-startup-" + std::to_string(getpid());
    std::vector<Run> bareRuns, fastRuns, heldRuns;
    for (int round = 0; round < rounds; ++round) {
        Run run;
        if (!runChild(bare.c_str(), reportPath, 0, false, run)) return 1;
        bareRuns.push_back(run);
        if (!runChild(path, reportPath, 0, true, run)) return 1;
        fastRuns.push_back(run);
        if (!runChild(path, reportPath, 1000, true, run)) return 1;
        heldRuns.push_back(run);
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("video driver %s, %d alternating rounds (bare program, game, game with the title held 1 s), medians\n",
                driver ? driver : "default", rounds);
    auto row = [](const char* label, double bareValue, double gameValue, const char* unit) {
        std::printf("  %-58s %9.1f %9.1f %+9.1f %s\n", label, bareValue, gameValue, gameValue - bareValue, unit);
    };
    std::printf("  %-58s %9s %9s %9s\n", "", "bare SDL", "Ninefold", "diff");
    std::vector<Run> gameRuns = fastRuns;
    gameRuns.insert(gameRuns.end(), heldRuns.begin(), heldRuns.end());
    auto mib = [](long kb) { return kb / 1024.0; };
    row("process start to first frame (game: both runs)", medianOf(bareRuns, [](const Run& r) { return r.title; }),
        medianOf(gameRuns, [](const Run& r) { return r.title; }), "ms");
    row("  exec and linking to main", medianOf(bareRuns, [](const Run& r) { return r.entry; }),
        medianOf(gameRuns, [](const Run& r) { return r.entry; }), "ms");
    row("  CPU of the main thread to it", medianOf(bareRuns, [](const Run& r) { return r.threadCpu; }),
        medianOf(gameRuns, [](const Run& r) { return r.threadCpu; }), "ms");
    row("  CPU of the process (all threads) to it", medianOf(bareRuns, [](const Run& r) { return r.titleCpu; }),
        medianOf(gameRuns, [](const Run& r) { return r.titleCpu; }), "ms");
    std::printf("  process start to first menu frame, Enter at once: %.1f ms\n",
                medianOf(fastRuns, [](const Run& r) { return r.menu; }));
    std::printf("  title's last frame to the menu's first: %.1f ms with Enter at once, %.1f ms with the title held\n",
                medianOf(fastRuns, [](const Run& r) { return r.menuGap; }),
                medianOf(heldRuns, [](const Run& r) { return r.menuGap; }));
    for (const auto& [label, runs] : {std::pair<const char*, const std::vector<Run>*>{"Enter at once", &fastRuns},
                                      {"title held", &heldRuns}}) {
        std::printf("  peak RSS at the menu (bare: after its 10th frame), %s:\n", label);
        row("    peak (VmHWM)", mib(medianOf(bareRuns, [](const Run& r) { return double(r.peakKb); })),
            mib(medianOf(*runs, [](const Run& r) { return double(r.peakKb); })), "MiB");
        row("    resident now: anonymous (heap, pictures, buffers)",
            mib(medianOf(bareRuns, [](const Run& r) { return double(r.anonKb); })),
            mib(medianOf(*runs, [](const Run& r) { return double(r.anonKb); })), "MiB");
        row("    resident now: mapped files (code, libraries)",
            mib(medianOf(bareRuns, [](const Run& r) { return double(r.fileKb); })),
            mib(medianOf(*runs, [](const Run& r) { return double(r.fileKb); })), "MiB");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return child(std::atof(argv[2]), argv[3], std::atol(argv[4]));
    if (argc >= 2 && std::strcmp(argv[1], "--versus-bare") == 0)
        return versusBare(argc > 2 ? std::max(1, std::atoi(argv[2])) : 5);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string reportPath = "/tmp/ninefold-startup-" + std::to_string(getpid());
    std::vector<Run> all;
    long peak = 0;
    for (int run = 0; run < runs; ++run) {
        Run figures;
        if (!runChild("/proc/self/exe", reportPath, 0, true, figures)) return 1;
        all.push_back(figures);
        peak = std::max(peak, figures.peakKb);
    }
    std::vector<double> titles;
    for (const Run& run : all) titles.push_back(run.title);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("video driver %s, %d runs, each a fresh process\n", driver ? driver : "default", runs);
    const Figures title = figuresOf(titles);
    std::printf("process start to first title frame: median %.1f ms, best %.1f, worst %.1f (goal under 500 ms: %s)\n",
                title.median, *std::min_element(titles.begin(), titles.end()), title.worst,
                title.median < 500 ? "met" : "MISSED");
    std::printf("  CPU time to its first title frame: median %.1f ms of the game's thread, %.1f ms of the process\n",
                medianOf(all, [](const Run& r) { return r.threadCpu; }),
                medianOf(all, [](const Run& r) { return r.titleCpu; }));
    const double entry = medianOf(all, [](const Run& r) { return r.entry; });
    std::printf("  where the game's thread spends it (medians): exec and linking to main %.1f ms", entry);
    double accounted = entry;
    for (int part = 0; part < PartCount; ++part) {
        if (all[0].partCalls[part] == 0) continue;
        const double ms = medianOf(all, [part](const Run& r) { return r.parts[part]; });
        accounted += ms;
        std::printf(", %s %.1f ms (%d calls)", partNames[part], ms, all[0].partCalls[part]);
    }
    std::printf(", the rest %.1f ms\n", title.median - accounted);
    std::printf("  decoding on the background thread by the menu's first frame: %.1f ms (%d files)\n",
                medianOf(all, [](const Run& r) { return r.worker; }), all[0].workerCalls);
    std::printf("process start to the menu's first frame, Enter pressed at once: median %.1f ms\n",
                medianOf(all, [](const Run& r) { return r.menu; }));
    std::printf("title's last frame to the menu's first frame: median %.1f ms\n",
                medianOf(all, [](const Run& r) { return r.menuGap; }));
    std::printf("peak RSS at the menu: %.1f MiB (goal under 200 MB: %s)\n", peak / 1024.0,
                peak * 1024.0 < 200e6 ? "met" : "MISSED");
    return 0;
}
