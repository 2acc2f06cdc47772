// Generates every picture, sound and music track the game loads.
// Output is deterministic: the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "Generator.h"
#include "Manifest.h"

namespace {

struct Part {
    const char* name;
    void (*generate)(const std::string& root);
};

const Part parts[] = {
    {"title", generateTitleArt},       {"menu", generateMenuArt},
    {"options", generateOptionsArt},   {"digits", generateDigitArt},
    {"hero", generateHeroArt},         {"shots", generateShotArt},
    {"explosions", generateExplosionArt}, {"enemies", generateEnemyArt},
    {"bosses", generateBossArt},       {"hud", generateHudArt},
    {"pause", generatePauseArt},       {"stages", generateStageArt},
    {"scenery", generateScenery},      {"menu-music", generateMenuMusic},
    {"stage-music", generateStageMusic}, {"jingles", generateJingleMusic},
    {"sounds", generateSoundEffects},  {"icons", generateIconArt},
};

}  // namespace

// With part names after the folder, only those parts are redrawn (for a quick
// look while drawing); the manifest is written only by a whole run.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [PART...]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (argc > 2) {
        for (int i = 2; i < argc; ++i) {
            bool known = false;
            for (const Part& part : parts)
                if (argv[i] == std::string(part.name)) part.generate(root), known = true;
            if (!known) {
                std::fprintf(stderr, "no part named %s\n", argv[i]);
                return 2;
            }
        }
        return 0;
    }
    for (const Part& part : parts) part.generate(root);
    if (!writeManifest(root + "/assets.manifest")) {
        std::fprintf(stderr, "Cannot write %s/assets.manifest\n", root.c_str());
        return 1;
    }
    return 0;
}
