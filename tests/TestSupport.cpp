#include "TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string runDirectory() { return NINEFOLD_RUN_DIR; }

ScratchDir::ScratchDir() {
    previous = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "ninefold-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "mkdtemp failed";
        return;
    }
    dir = pattern;
    fs::create_directory_symlink(fs::path(runDirectory()) / "Images", fs::path(dir) / "Images");
    fs::create_directory_symlink(fs::path(runDirectory()) / "Sound", fs::path(dir) / "Sound");
    fs::current_path(dir);
}

ScratchDir::~ScratchDir() {
    fs::current_path(previous);
    std::error_code ignored;
    if (!dir.empty()) {
        // A test may have made folders read-only; give them back before removing.
        for (auto& entry : fs::recursive_directory_iterator(dir, ignored))
            if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_all,
                                                     fs::perm_options::add, ignored);
        fs::remove_all(dir, ignored);
    }
}

void ScratchDir::writeFile(const std::string& relativePath, const std::string& content) const {
    fs::path file = fs::path(dir) / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

std::string ScratchDir::readFile(const std::string& relativePath) const {
    std::ifstream in(fs::path(dir) / relativePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

SDL_Surface* openTestScreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        ADD_FAILURE() << "SDL_Init: " << SDL_GetError();
        return nullptr;
    }
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
    if (!screen) ADD_FAILURE() << "SDL_SetVideoMode: " << SDL_GetError();
    return screen;
}
