// Pictures are written for a fast decode and a picture shown twice in an
// animation is decoded once; neither may change a single pixel the game gets.
#include <gtest/gtest.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/Canvas.h"
#include "engine/Assets.h"
#include "TestSupport.h"

namespace {

// True when both surfaces have the same size and the same colour in every pixel.
bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->BytesPerPixel != b->format->BytesPerPixel) return false;
    SDL_LockSurface(a);
    SDL_LockSurface(b);
    bool same = true;
    for (int y = 0; y < a->h && same; ++y)
        same = std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                           a->w * a->format->BytesPerPixel) == 0;
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
    return same;
}

// Noise with flat runs and stripes, so every row filter the writer may pick
// gets used, and a picture width that is not a multiple of anything.
void paintAwkwardPicture(art::Canvas& canvas) {
    art::Rng rng(7);
    canvas.mapPixels([&](int x, int y, const art::Color&) {
        if (y % 5 == 0) return art::Color{x % 2 * 1.0, 0.5, 0.25, 1};
        if (x > 20 && x < 40) return art::Color{0.1, 0.2, 0.3, 1};
        return art::Color{rng.uniform(), rng.uniform(), rng.uniform(), rng.uniform() < 0.3 ? 0.0 : 1.0};
    });
}

TEST(PictureFiles, WrittenPngDecodesToExactlyThePixelsGiven) {
    ScratchDir dir;
    art::Canvas canvas(77, 31);
    paintAwkwardPicture(canvas);
    const art::Rgb key{255, 0, 255};
    struct Case {
        const char* file;
        bool keyed;
    };
    for (const Case& c : {Case{"Written/Plain.png", false}, Case{"Written/Keyed.png", true}}) {
        if (c.keyed) art::writeKeyedPng(canvas, dir.path(), c.file, key);
        else art::writePng(canvas, dir.path(), c.file);
        const std::vector<art::Rgb> expected = c.keyed ? canvas.flattenKeyed(key) : canvas.flatten();
        SDL_Surface* loaded = IMG_Load((dir.path() + "/" + c.file).c_str());
        ASSERT_NE(loaded, nullptr) << c.file << ": " << IMG_GetError();
        ASSERT_EQ(loaded->format->BytesPerPixel, 3) << c.file;
        ASSERT_EQ(loaded->w, 77);
        ASSERT_EQ(loaded->h, 31);
        int wrong = 0;
        for (int y = 0; y < loaded->h; ++y)
            for (int x = 0; x < loaded->w; ++x) {
                const Uint8* p = static_cast<Uint8*>(loaded->pixels) + y * loaded->pitch + x * 3;
                const art::Rgb& want = expected[y * 77 + x];
                wrong += p[0] != want.r || p[1] != want.g || p[2] != want.b;
            }
        EXPECT_EQ(wrong, 0) << c.file;
        SDL_FreeSurface(loaded);
    }
}

class ImageCopies : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(openTestScreen(), nullptr); }
    ScratchDir dir;
};

int pathCalls = 0;
std::string titleFrame(int number) {
    ++pathCalls;
    return "./Images/Titre/TitreA" + std::to_string(number) + ".png";
}

TEST_F(ImageCopies, SequenceDecodesEachPictureOnceAndRepeatsShareItsSurface) {
    const int order[7] = {1, 2, 3, 2, 1, 3, 3};
    pathCalls = 0;
    {
        const ImageSequence frames = loadImageSequence(order, 7, titleFrame);
        EXPECT_EQ(pathCalls, 3);
        ASSERT_EQ(frames.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            const OwnedSurface decoded = loadImage(titleFrame(order[i]).c_str());
            EXPECT_TRUE(samePixels(frames[i], decoded)) << "slot " << i;
            for (int j = 0; j < i; ++j) {
                EXPECT_EQ(frames[i] == frames[j], order[i] == order[j]) << "slots " << j << " and " << i;
            }
        }
    }  // each surface freed once here: the sanitizers see a second free
}

TEST_F(ImageCopies, CopyKeepsTheColourKey) {
    const OwnedSurface keyed = loadImageKeyed("./Images/Contour/Contour2.png", 255, 255, 0);
    const OwnedSurface copy = copyImage(keyed);
    EXPECT_TRUE(samePixels(copy, keyed));
    EXPECT_TRUE(copy->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(copy->format->colorkey, keyed->format->colorkey);
}

}  // namespace
