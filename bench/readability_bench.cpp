// How well the hero, the enemies and the bullets stand out from the scenery
// under them, stage by stage: each stage played to its end by the tests'
// autopilot under the virtual clock, one frame in N sampled. An object's
// distance is the mean RGB distance (0-441) between its rim pixels and the
// scenery just outside them; the worst tenth is over the sampled frames.
// Brightness is the luma (0-255) and colour the mean of its pixels.
// Run from the folder that holds Images/, Sound/ and Save/:
//   cd build/run && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
//     ../bench/readability_bench [--every N] [1-9 ...]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Readability.h"

int main(int argc, char** argv) {
    int every = 7;
    std::vector<int> stages;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--every") == 0 && i + 1 < argc) every = std::max(1, std::atoi(argv[++i]));
        else if (std::atoi(argv[i]) >= 1 && std::atoi(argv[i]) <= 9) stages.push_back(std::atoi(argv[i]));
    }
    if (stages.empty()) stages = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE)) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    Colour hero, shots;
    int heroStages = 0, shotStages = 0;
    std::printf("stage  %-22s %7s %9s %11s %10s %15s\n", "object", "samples", "distance", "worst tenth",
                "brightness", "colour");
    for (int number : stages) {
        const StageReadability r = measureStage(number, every);
        for (const auto& [kind, s] : r.kinds) {
            std::printf("%5d  %-22s %7d %9.1f %11.1f %10.1f    %3.0f %3.0f %3.0f\n", number, kind.c_str(), s.samples,
                        s.meanDistance(), s.worstTenth(), brightness(s.colour), s.colour.r, s.colour.g, s.colour.b);
            if (kind == "Hero") {
                hero.r += s.colour.r, hero.g += s.colour.g, hero.b += s.colour.b;
                ++heroStages;
            }
            if (kind == "HeroShot") {
                shots.r += s.colour.r, shots.g += s.colour.g, shots.b += s.colour.b;
                ++shotStages;
            }
        }
        if (!r.cleared) std::printf("%5d  (the autopilot did not clear it)\n", number);
        std::fflush(stdout);
    }
    if (!heroStages) return 0;
    hero = {hero.r / heroStages, hero.g / heroStages, hero.b / heroStages};
    std::printf("\nhero colour %.0f %.0f %.0f, brightness %.1f; distance to each enemy bullet colour:", hero.r, hero.g,
                hero.b, brightness(hero));
    for (const auto& [name, colour] : bulletColours())
        std::printf(" %s %.1f", name.c_str(), colourDistance(hero, colour));
    if (shotStages)
        std::printf("; its own shots %.1f",
                    colourDistance(hero, {shots.r / shotStages, shots.g / shotStages, shots.b / shotStages}));
    std::printf("\n");
    return 0;
}
