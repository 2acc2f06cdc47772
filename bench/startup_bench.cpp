// Start-up figures: time from process start to the first title frame on
// screen, to the first menu frame, and peak memory at the menu.
// Run it from the folder that holds Images/, Sound/ and Save/:
//   cd build/run && ../bench/startup_bench [runs]
#include <SDL.h>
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
#include "engine/VirtualSeam.h"

namespace {

double nowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

long peakRssKb() {
    FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (status && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
    if (status) std::fclose(status);
    return kb;
}

void push(SDL_Event event) { SDL_PushEvent(&event); }

SDL_Event key(SDLKey sym) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    return event;
}

// The child: the real start-up under a virtual clock, so frames cost no waiting.
// Frame 0 is the first title frame; Enter at wait 1 leaves phase 1, and so on.
int child(double startedMs, const char* reportPath) {
    VirtualSeam seam;
    seam.showFrames = true;  // a frame counts once it is on screen
    double firstTitle = 0, firstMenu = 0;
    long menuPeak = 0;
    seam.onDelay = [&](long wait) {
        if (wait == 1) {
            firstTitle = nowMs() - startedMs;
            push(key(SDLK_RETURN));
        } else if (wait == 2 || wait == 3) {
            push(key(SDLK_RETURN));
        } else if (wait == 4) {
            firstMenu = nowMs() - startedMs;
        } else if (wait == 200) {
            menuPeak = peakRssKb();
            push(key(SDLK_ESCAPE));
        }
    };
    int code = runProgram();
    FILE* report = std::fopen(reportPath, "w");
    if (!report) return 1;
    std::fprintf(report, "%f %f %ld\n", firstTitle, firstMenu, menuPeak);
    std::fclose(report);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return child(std::atof(argv[2]), argv[3]);

    int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    std::string reportPath = "/tmp/ninefold-startup-" + std::to_string(getpid());
    std::vector<double> titles, menus;
    long peak = 0;
    for (int run = 0; run < runs; ++run) {
        double started = nowMs();
        pid_t pid = fork();
        if (pid == 0) {
            std::string startedText = std::to_string(started);
            execl("/proc/self/exe", argv[0], "--child", startedText.c_str(), reportPath.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        FILE* report = std::fopen(reportPath.c_str(), "r");
        double title = 0, menu = 0;
        long kb = 0;
        if (!report || std::fscanf(report, "%lf %lf %ld", &title, &menu, &kb) != 3) {
            std::fprintf(stderr, "run %d failed (status %d)\n", run, status);
            return 1;
        }
        std::fclose(report);
        titles.push_back(title);
        menus.push_back(menu);
        peak = std::max(peak, kb);
    }
    std::remove(reportPath.c_str());
    std::sort(titles.begin(), titles.end());
    std::sort(menus.begin(), menus.end());
    std::printf("video driver: %s\n", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "default");
    std::printf("process start to first title frame: median %.1f ms, worst %.1f ms (%d runs)\n",
                titles[titles.size() / 2], titles.back(), runs);
    std::printf("process start to first menu frame (title skipped at once): median %.1f ms\n",
                menus[menus.size() / 2]);
    std::printf("peak RSS at the menu: %.1f MiB\n", peak / 1024.0);
    return 0;
}
