// Start-up figures: time from process start to the first title frame on
// screen, from the title's last frame to the menu's first, and peak memory
// at the menu; with where the time to the first title frame goes.
// Each run is a fresh process (this program started again) playing the real
// start-up under a virtual clock, so the title's and menu's pauses cost no
// waiting: Enter is pressed at once on every title phase.
// Run it from the folder that holds Images/, Sound/ and Save/:
//   cd build/run && ../bench/startup_bench [runs]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/Program.h"
#include "bench/BenchSupport.h"

namespace {

// Where the time before the first title frame goes, by the SDL call it is spent in.
enum Part { VideoMode, Audio, Init, DecodePng, DecodeBmp, Convert, LoadSound, LoadMusic, PartCount };
const char* const partNames[PartCount] = {"SDL_SetVideoMode", "Mix_OpenAudio", "SDL_Init",
                                          "IMG_Load (PNG decoding)", "SDL_LoadBMP_RW", "SDL_DisplayFormat",
                                          "Mix_LoadWAV_RW", "Mix_LoadMUS"};
double spent[PartCount] = {};
int calls[PartCount] = {};

template <typename Function>
Function realFunction(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Times one call of the real function.
template <typename Function, typename... Args>
auto timed(Part part, Function real, Args... args) {
    const double start = wallMs();
    auto result = real(args...);
    spent[part] += wallMs() - start;
    ++calls[part];
    return result;
}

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
        }
        if (shown.size() == 1)
            for (int part = 0; part < PartCount; ++part) {
                beforeTitle[part] = spent[part];
                callsBeforeTitle[part] = calls[part];
            }
    }
    std::vector<double> shown;
    double cpuBeforeTitle = 0;  // every thread of the process, since it started
    double beforeTitle[PartCount] = {};
    int callsBeforeTitle[PartCount] = {};
};

// The child: the real start-up. Title frames 1 to 4 each see an Enter (the
// first is still ignored, as the title ignores Enter in its first frame),
// flip 5 is the menu's first frame.
int child(double startedMs, const char* reportPath) {
    const double mainEntered = wallMs();
    ShownSeam seam;
    long menuPeak = 0;
    seam.onDelay = [&](long wait) {
        if (wait <= 3) push(key(SDLK_RETURN));
        if (wait == 200) {
            menuPeak = peakRssKb();
            push(key(SDLK_ESCAPE));
        }
    };
    const int code = runProgram();
    FILE* report = std::fopen(reportPath, "w");
    if (!report || seam.shown.size() < 5) return 1;
    std::fprintf(report, "%f %f %f %f %ld", mainEntered - startedMs, seam.shown[0] - startedMs, seam.cpuBeforeTitle,
                 seam.shown[4] - seam.shown[3], menuPeak);
    for (int part = 0; part < PartCount; ++part) std::fprintf(report, " %f %d", seam.beforeTitle[part], seam.callsBeforeTitle[part]);
    std::fprintf(report, "\n");
    std::fclose(report);
    return code;
}

double median(std::vector<double> values) { return figuresOf(std::move(values)).median; }

}  // namespace

extern "C" {
SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    static auto real = realFunction<SDL_Surface* (*)(int, int, int, Uint32)>("SDL_SetVideoMode");
    return timed(VideoMode, real, width, height, bpp, flags);
}
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunkSize) {
    static auto real = realFunction<int (*)(int, Uint16, int, int)>("Mix_OpenAudio");
    return timed(Audio, real, frequency, format, channels, chunkSize);
}
int SDL_Init(Uint32 flags) {
    static auto real = realFunction<int (*)(Uint32)>("SDL_Init");
    return timed(Init, real, flags);
}
SDL_Surface* IMG_Load(const char* file) {
    static auto real = realFunction<SDL_Surface* (*)(const char*)>("IMG_Load");
    return timed(DecodePng, real, file);
}
SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* source, int freeSource) {
    static auto real = realFunction<SDL_Surface* (*)(SDL_RWops*, int)>("SDL_LoadBMP_RW");
    return timed(DecodeBmp, real, source, freeSource);
}
SDL_Surface* SDL_DisplayFormat(SDL_Surface* surface) {
    static auto real = realFunction<SDL_Surface* (*)(SDL_Surface*)>("SDL_DisplayFormat");
    return timed(Convert, real, surface);
}
Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* source, int freeSource) {
    static auto real = realFunction<Mix_Chunk* (*)(SDL_RWops*, int)>("Mix_LoadWAV_RW");
    return timed(LoadSound, real, source, freeSource);
}
Mix_Music* Mix_LoadMUS(const char* file) {
    static auto real = realFunction<Mix_Music* (*)(const char*)>("Mix_LoadMUS");
    return timed(LoadMusic, real, file);
}
}

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return child(std::atof(argv[2]), argv[3]);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string reportPath = "/tmp/ninefold-startup-" + std::to_string(getpid());
    std::vector<double> entries, titles, titleCpus, menus;
    std::vector<std::vector<double>> parts(PartCount);
    int partCalls[PartCount] = {};
    long peak = 0;
    for (int run = 0; run < runs; ++run) {
        const double started = wallMs();
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string startedText = std::to_string(started);
            execl("/proc/self/exe", argv[0], "--child", startedText.c_str(), reportPath.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        FILE* report = std::fopen(reportPath.c_str(), "r");
        double entry = 0, title = 0, titleCpu = 0, menu = 0;
        long kb = 0;
        bool read = report && std::fscanf(report, "%lf %lf %lf %lf %ld", &entry, &title, &titleCpu, &menu, &kb) == 5;
        for (int part = 0; read && part < PartCount; ++part) {
            double ms = 0;
            read = std::fscanf(report, "%lf %d", &ms, &partCalls[part]) == 2;
            parts[part].push_back(ms);
        }
        if (report) std::fclose(report);
        if (!read) {
            std::fprintf(stderr, "run %d failed (status %d)\n", run, status);
            return 1;
        }
        entries.push_back(entry);
        titles.push_back(title);
        titleCpus.push_back(titleCpu);
        menus.push_back(menu);
        peak = std::max(peak, kb);
    }
    std::remove(reportPath.c_str());
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("video driver %s, %d runs, each a fresh process\n", driver ? driver : "default", runs);
    const Figures title = figuresOf(titles);
    std::printf("process start to first title frame: median %.1f ms, best %.1f, worst %.1f (goal under 500 ms: %s)\n",
                title.median, *std::min_element(titles.begin(), titles.end()), title.worst,
                title.median < 500 ? "met" : "MISSED");
    std::printf("  CPU time of the process to its first title frame: median %.1f ms, best %.1f\n", median(titleCpus),
                *std::min_element(titleCpus.begin(), titleCpus.end()));
    std::printf("  where it goes (medians): exec and linking to main %.1f ms", median(entries));
    double accounted = median(entries);
    for (int part = 0; part < PartCount; ++part) {
        if (partCalls[part] == 0) continue;
        const double ms = median(parts[part]);
        accounted += ms;
        std::printf(", %s %.1f ms (%d calls)", partNames[part], ms, partCalls[part]);
    }
    std::printf(", the rest %.1f ms\n", title.median - accounted);
    std::printf("title's last frame to the menu's first frame: median %.1f ms, worst %.1f ms\n", median(menus),
                figuresOf(menus).worst);
    std::printf("peak RSS at the menu: %.1f MiB (goal under 200 MB: %s)\n", peak / 1024.0,
                peak * 1024.0 < 200e6 ? "met" : "MISSED");
    return 0;
}
