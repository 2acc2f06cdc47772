// The menu's pictures are decoded on a worker thread while the title plays.
// They must come out exactly as loading them up front would, however the
// conversions fall between frames, and a missing or damaged one must still
// stop the program before anything is drawn from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/Program.h"
#include "engine/Assets.h"
#include "engine/PictureBatch.h"
#include "engine/VirtualSeam.h"
#include "tests/TestSupport.h"

namespace fs = std::filesystem;

namespace {

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->BytesPerPixel != b->format->BytesPerPixel) return false;
    bool same = true;
    for (int y = 0; y < a->h && same; ++y)
        same = std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                           a->w * a->format->BytesPerPixel) == 0;
    return same;
}

PictureRequest plain(const char* path) { return PictureRequest{path}; }
PictureRequest onBlack(const char* path) { return PictureRequest{path, true}; }
PictureRequest copyOf(int index) {
    PictureRequest request;
    request.copyOf = index;
    return request;
}
PictureRequest sameAs(int index) {
    PictureRequest request;
    request.sameAs = index;
    return request;
}

// What the owner does between asking and taking.
enum class Owner { TakesAtOnce, ConvertsInSlices, DropsHalfway };

class PictureBatchTest : public ::testing::TestWithParam<Owner> {
protected:
    void SetUp() override { ASSERT_NE(openTestScreen(), nullptr); }
    ScratchDir dir;
};

TEST_P(PictureBatchTest, GivesWhatLoadingUpFrontGivesInTheOrderAsked) {
    // More pictures than the worker may keep ahead, a keyed one, copies of a
    // plain and a keyed picture, and shared repeats of both kinds (a shared
    // surface freed twice would show under the sanitizers).
    const std::vector<PictureRequest> requests = {
        plain("./Images/Menu/Menu_Arcade.png"), onBlack("./Images/Menu/Animation 01.png"), copyOf(0),
        plain("./Images/Menu/Effet2.png"),      onBlack("./Images/Chiffres_Menu/Neuf.png"), copyOf(4),
        plain("./Images/Menu/Effet7.png"),      plain("./Images/Menu/Menu2_Little.png"),    copyOf(1),
        sameAs(3),                              sameAs(4)};
    auto batch = std::make_unique<PictureBatch>(requests);
    if (GetParam() == Owner::DropsHalfway) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        batch->convertDecoded(1000);
        batch.reset();  // must end the worker even while it waits for conversions
        return;
    }
    if (GetParam() == Owner::ConvertsInSlices)
        for (int frame = 0; frame < 20; ++frame) {
            batch->convertDecoded(0.3);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    const ImageSequence pictures = batch->take();
    batch.reset();

    ASSERT_EQ(pictures.size(), requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        const int earlier = std::max(requests[i].copyOf, requests[i].sameAs);
        const PictureRequest& request = earlier >= 0 ? requests[earlier] : requests[i];
        const OwnedSurface expected = request.keyed ? loadImageKeyed(request.path.c_str(), 0, 0, 0)
                                                    : loadImage(request.path.c_str());
        EXPECT_TRUE(samePixels(pictures[i], expected)) << "picture " << i;
        EXPECT_EQ(pictures[i]->flags & SDL_SRCCOLORKEY, expected->flags & SDL_SRCCOLORKEY) << "picture " << i;
        if (request.keyed) {
            EXPECT_EQ(pictures[i]->format->colorkey, expected->format->colorkey) << "picture " << i;
        }
        for (size_t j = 0; j < i; ++j) {
            if (static_cast<int>(j) == requests[i].sameAs) {
                EXPECT_EQ(pictures[i], pictures[j]) << "pictures " << j << " and " << i;
            } else {
                EXPECT_NE(pictures[i], pictures[j]) << "pictures " << j << " and " << i;
            }
        }
    }
}

std::string ownerName(const ::testing::TestParamInfo<Owner>& info) {
    static const char* const names[] = {"TakesAtOnce", "ConvertsInSlices", "DropsHalfway"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Owners, PictureBatchTest,
                         ::testing::Values(Owner::TakesAtOnce, Owner::ConvertsInSlices, Owner::DropsHalfway),
                         ownerName);

// Replaces the scratch directory's link to the generated Images/ with folders
// holding one link per file, so a test may break a single picture.
void mirrorImagesFileByFile(const ScratchDir& dir) {
    const fs::path source = fs::path(runDirectory()) / "Images";
    const fs::path target = fs::path(dir.path()) / "Images";
    fs::remove(target);
    fs::create_directory(target);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path copy = target / fs::relative(entry.path(), source);
        if (entry.is_directory()) fs::create_directory(copy);
        else fs::create_symlink(entry.path(), copy);
    }
}

std::string headOf(const std::string& file, size_t bytes) {
    std::ifstream in(fs::path(runDirectory()) / file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.substr(0, bytes);
}

// How the player leaves the title.
enum class Player { EntersAtOnce, WatchesTheTitleThenEnters, QuitsOnTheTitle };

// Says on standard error which screen every frame shown belongs to: the
// title's frames are the first `titleFrames`.
class FrameNamingSeam : public VirtualSeam {
public:
    explicit FrameNamingSeam(long titleFrames) : titleFrames(titleFrames) {}
    void flip(SDL_Surface* screen) override {
        VirtualSeam::flip(screen);
        std::fprintf(stderr, ++flips <= titleFrames ? "title frame\n" : "menu frame\n");
    }

private:
    long titleFrames;
    long flips = 0;
};

struct BadMenuPicture {
    const char* name;
    const char* file;     // below the run directory
    std::string content;  // what replaces it; empty: the file is missing
    Player player;
};
void PrintTo(const BadMenuPicture& c, std::ostream* out) { *out << c.name; }

class ProgramWithBadMenuPicture : public ::testing::TestWithParam<BadMenuPicture> {};

// The message is the last thing the program says after a title frame: no
// menu frame was drawn.
TEST_P(ProgramWithBadMenuPicture, StopsWithCannotLoadBeforeTheMenuDrawsAFrame) {
    const BadMenuPicture& c = GetParam();
    ScratchDir dir;
    mirrorImagesFileByFile(dir);
    ASSERT_TRUE(fs::is_symlink(c.file)) << "no such picture";
    fs::remove(c.file);
    if (!c.content.empty()) dir.writeFile(c.file, c.content);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // Enter on frames 2 and 3 leaves the credits and the controls; the title's
    // own phase starts with frame 4.
    const long watched = c.player == Player::WatchesTheTitleThenEnters ? 300 : 0;
    // The PNG library may say its own word first.
    const std::string expected =
        std::string("title frame\n(libpng [^\n]*\n)?Cannot load (\\./)?") + c.file + ": [^\n]+\n$";
    EXPECT_EXIT(
        {
            FrameNamingSeam seam(4 + watched);
            seam.onDelay = [&](long frame) {
                SDL_Event event = {};
                if (frame <= 2) event = keyDown(SDLK_RETURN);
                if (frame > 2 && frame < 3 + watched) {
                    // Real time for the worker, as a player's look at the title gives it.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                } else if (frame == 3 + watched) {
                    event = keyDown(c.player == Player::QuitsOnTheTitle ? SDLK_ESCAPE : SDLK_RETURN);
                } else if (frame > 3 + watched) {
                    event = quitEvent();
                }
                if (event.type != 0) SDL_PushEvent(&event);
            };
            exit(runProgram() == 0 ? 0 : 3);
        },
        ::testing::ExitedWithCode(1), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ProgramWithBadMenuPicture,
    ::testing::Values(
        BadMenuPicture{"FirstPictureMissing", "Images/Menu/Menu_Arcade.png", "", Player::EntersAtOnce},
        BadMenuPicture{"EffectFrameNotAPicture", "Images/Menu/Effet3.png", "\x89PNG\r\n\x1a\n but no more",
                       Player::WatchesTheTitleThenEnters},
        BadMenuPicture{"LastAnimationFrameCut", "Images/Menu/Animation 45.png",
                       headOf("Images/Menu/Animation 45.png", 100), Player::EntersAtOnce},
        BadMenuPicture{"ScoreDigitMissingAndTitleLeft", "Images/Chiffres_Menu/Neuf.png", "",
                       Player::QuitsOnTheTitle}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
