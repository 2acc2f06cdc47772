// The whole program from its entry point, under the virtual clock, in
// broken surroundings: an asset missing or damaged somewhere in the tree,
// and no audio device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Program.h"
#include "engine/QuitRequest.h"
#include "engine/VirtualSeam.h"
#include "tests/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Replaces the scratch directory's links to the generated Images/ and Sound/
// with folders holding one link per file, so a test may break a single file.
void mirrorAssetsFileByFile(const ScratchDir& dir) {
    for (const char* top : {"Images", "Sound"}) {
        const fs::path source = fs::path(runDirectory()) / top;
        const fs::path target = fs::path(dir.path()) / top;
        fs::remove(target);
        fs::create_directory(target);
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            const fs::path copy = target / fs::relative(entry.path(), source);
            if (entry.is_directory()) fs::create_directory(copy);
            else fs::create_symlink(entry.path(), copy);
        }
    }
}

std::string headOf(const std::string& file, size_t bytes) {
    std::ifstream in(fs::path(runDirectory()) / file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.substr(0, bytes);
}

// Enter every 25 frames takes the title, then the menu's arcade entry, into
// stage 1; past `frames` the window is closed and Escape pressed, so the
// program leaves wherever it is.
void scriptEnterUntil(VirtualSeam& seam, long frames) {
    seam.onDelay = [frames](long frame) {
        SDL_Event event = {};
        if (frame > frames) {
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
            event = keyDown(SDLK_ESCAPE);
            SDL_PushEvent(&event);
        } else if (frame % 25 == 0) {
            event = keyDown(SDLK_RETURN);
            SDL_PushEvent(&event);
        }
    };
}

struct BrokenAsset {
    const char* name;
    const char* file;     // below the run directory
    std::string content;  // what replaces it; empty: the file is missing
};
void PrintTo(const BrokenAsset& c, std::ostream* out) { *out << c.name; }

class ProgramWithBrokenAsset : public ::testing::TestWithParam<BrokenAsset> {};

TEST_P(ProgramWithBrokenAsset, StopsWithCannotLoadAndExitCodeOne) {
    const BrokenAsset& c = GetParam();
    ScratchDir dir;
    mirrorAssetsFileByFile(dir);
    ASSERT_TRUE(fs::is_symlink(c.file)) << "no such asset";
    fs::remove(c.file);
    if (!c.content.empty()) dir.writeFile(c.file, c.content);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // The loaders name the file as the game spells it, with or without "./".
    const std::string where = std::string("Cannot load (\\./)?") + c.file + ": ";
    EXPECT_EXIT(
        {
            VirtualSeam seam;
            scriptEnterUntil(seam, 3000);
            exit(runProgram() == 0 ? 0 : 3);
        },
        ::testing::ExitedWithCode(1), where);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, ProgramWithBrokenAsset,
    ::testing::Values(
        BrokenAsset{"TitlePictureMissing", "Images/Titre/Programmer1.png", ""},
        BrokenAsset{"MenuPictureNotAPicture", "Images/Menu/Effet3.png", "\x89PNG\r\n\x1a\n but no more"},
        BrokenAsset{"MenuMusicCorrupt", "Sound/Menu.ogg", "OggS" + std::string(200, '\x7f')},
        BrokenAsset{"DigitBitmapCut", "Images/Chiffres/Un.bmp", headOf("Images/Chiffres/Un.bmp", 40)},
        BrokenAsset{"StageSoundCut", "Sound/Victory.wav", headOf("Sound/Victory.wav", 30)},
        BrokenAsset{"StageSoundMissing", "Sound/Shot1.wav", ""},
        BrokenAsset{"StagePictureNotAPicture", "Images/Fond/GameOver3.png", "GIF89a"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a stage's frame reads the keyboard state: counting the reads counts
// the frames played in a stage.
class CountingSeam : public VirtualSeam {
public:
    Uint8* keyState() override {
        ++keyboardReads;
        return VirtualSeam::keyState();
    }
    long keyboardReads = 0;
};

// Without an audio device the program says so once on standard output and
// plays on in silence: the title, the arcade run into stage 1, back to the
// menu, which saves on leaving.
TEST(ProgramWithoutAudio, WarnsOnceAndPlaysSilently) {
    ScratchDir dir;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    CountingSeam seam;
    clearProgramQuit();
    seam.onDelay = [&](long frame) {
        SDL_Event event = {};
        if (frame <= 100 && frame % 25 == 0) event = keyDown(SDLK_RETURN);
        if (frame == 600) event = keyDown(SDLK_ESCAPE);  // leaves stage 1
        if (frame == 700) event = keyDown(SDLK_ESCAPE);  // leaves the menu
        if (frame == 5000) event = quitEvent();          // a failed script ends here
        if (event.type != 0) SDL_PushEvent(&event);
    };
    testing::internal::CaptureStdout();
    const int code = runProgram();
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(code, 0);
    const std::string warning = "Warning: Couldn't set 44100 Hz 16-bit audio\n Reason: ";
    EXPECT_EQ(out.rfind(warning, 0), 0u) << out;
    EXPECT_EQ(out.find(warning, 1), std::string::npos) << out;
    EXPECT_LT(seam.delayCount(), 1000);
    EXPECT_GT(seam.keyboardReads, 300);
    EXPECT_TRUE(fs::exists("Save/Save.zrd"));
}

}  // namespace
