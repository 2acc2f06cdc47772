// Frame pacing, rectangles and the loading conventions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Assets.h"
#include "engine/FrameLoop.h"
#include "engine/FrameTimer.h"
#include "engine/Graphics.h"
#include "engine/VirtualSeam.h"
#include "TestSupport.h"

namespace {

// One pacing case: the work done in a frame, and what waitFrame should do after it.
struct PacingCase {
    const char* name;
    Uint32 frameWorkMs;      // how long the frame's work took
    Uint32 expectedSleepMs;  // what waitFrame waited
    Uint32 nextDeadlineAfterCallMs;
};
void PrintTo(const PacingCase& c, std::ostream* out) { *out << c.name; }

class FrameTimerPacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FrameTimerPacing, WaitsOnlyForWhatIsLeftOfThePeriod) {
    const PacingCase& c = GetParam();
    // The clock starts at 5000 ms so the timer does not start at zero. The timer's first deadline
    // is start + 13.
    VirtualSeam seam(5000);
    FrameTimer timer(currentTicks(), 13);
    seam.advance(c.frameWorkMs);
    Uint32 called = currentTicks();
    timer.waitFrame(called);
    EXPECT_EQ(currentTicks() - called, c.expectedSleepMs);
    // For example, "quick" calls at start+5, sleeps 8 and gets start+26 as its next deadline.
    // "slow" calls at start+30, does not sleep, and gets the call time + 13. So a late frame sets
    // its deadline from the moment it was called.
    EXPECT_EQ(timer.getNextFrameTicks(), called + c.nextDeadlineAfterCallMs);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameTimerPacing,
    ::testing::Values(PacingCase{"quick", 5, 8, 8 + 13}, PacingCase{"slow", 30, 0, 13},
                      PacingCase{"exactlyOnePeriod", 13, 0, 13}, PacingCase{"instant", 0, 13, 26}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameTimer, SlowFrameIsNotMadeUpByLaterFrames) {
    VirtualSeam seam(0);
    FrameTimer timer(currentTicks(), 13);
    seam.advance(30);
    // The first wait is called at 30, after its deadline of 13, so it does not sleep. Its next
    // deadline becomes 30+13=43.
    timer.waitFrame(currentTicks());  // late: deadline now 43
    seam.advance(5);
    timer.waitFrame(currentTicks());  // sleeps 8 to 43, not less
    EXPECT_EQ(currentTicks(), 43u);
    // Only the second wait slept, for 35 to 43.
    EXPECT_EQ(seam.delayCount(), 1);
}

TEST(FrameTimer, DeadlineComparisonSurvivesTickWrapAround) {
    // The clock starts 16 ms below the top of the 32-bit tick range, and the wait still lasts one
    // full period.
    VirtualSeam seam(0xFFFFFFF0u);
    FrameTimer timer(currentTicks(), 13);
    timer.waitFrame(currentTicks());
    EXPECT_EQ(currentTicks(), 0xFFFFFFF0u + 13u);
}

// The keys a, b, c wait in the queue before the first frame. Each case says
// which key the screen answers with NextFrame or LeaveNow (the others ReadOn)
// and how many frames it wants; `calls` is what the loop did, in order: D
// draw, the keys read, A advance, W wait, F finished asked.
struct FrameLoopCase {
    const char* name;
    SDLKey nextFrameOn, leaveNowOn;
    int framesWanted;
    bool played;  // what play returns
    const char* calls;
};
void PrintTo(const FrameLoopCase& c, std::ostream* out) { *out << c.name; }

class FrameLoopOrder : public ::testing::TestWithParam<FrameLoopCase> {};

TEST_P(FrameLoopOrder, DrawsReadsAdvancesWaitsThenAsksWhetherFinished) {
    const FrameLoopCase& c = GetParam();
    SDL_Surface* screen = openTestScreen();
    VirtualSeam seam(0);
    SDL_Event stale;
    // Empties the event queue so that the loop reads only a, b and c.
    while (SDL_PollEvent(&stale)) {
    }
    pushEvents({keyDown(SDLK_a), keyDown(SDLK_b), keyDown(SDLK_c)});
    std::string calls;
    // Each virtual delay adds a W, so the string records where the loop waited.
    seam.onDelay = [&](long) { calls += "W"; };
    int frames = 0;
    FrameLoop loop(screen, 13);
    const bool played = loop.play({
        .draw = [&] { calls += " D"; },
        .onEvent =
            [&](const SDL_Event& event) {
                const SDLKey key = event.key.keysym.sym;
                calls += SDL_GetKeyName(key);
                if (key == c.leaveNowOn) return FrameLoop::LeaveNow;
                return key == c.nextFrameOn ? FrameLoop::NextFrame : FrameLoop::ReadOn;
            },
        .advance = [&] { calls += "A"; },
        .finished =
            [&] {
                calls += "F";
                // Counts one frame each time finished is asked, and stops once framesWanted frames
                // have been played.
                return ++frames == c.framesWanted;
            },
    });
    EXPECT_EQ(played, c.played);
    EXPECT_EQ(calls, c.calls);
    // Ticks advance only through the waits, 13 ms each. A LeaveNow case never waits, so its frame
    // count and its ticks both stay at 0.
    EXPECT_EQ(currentTicks(), 13u * frames) << "one period a frame, none after leaving at once";
}

INSTANTIATE_TEST_SUITE_P(
    Loops, FrameLoopOrder,
    ::testing::Values(FrameLoopCase{"ReadsTheWholeQueueInOneFrame", SDLK_UNKNOWN, SDLK_UNKNOWN, 1, true, " DabcAWF"},
                      FrameLoopCase{"NextFrameLeavesTheRestQueued", SDLK_b, SDLK_UNKNOWN, 2, true, " DabAWF DcAWF"},
                      FrameLoopCase{"LeaveNowSkipsAdvanceAndWait", SDLK_UNKNOWN, SDLK_b, 1, false, " Dab"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RectCase {
    int x, y, w, h;
    Sint16 ex, ey;
    Uint16 ew, eh;
};

TEST(MakeRect, CutsEachValueToItsSixteenBitField) {
    // The fields are 16 bits wide, so values wrap around. 32768 becomes -32768, 70000 becomes
    // 70000-65536=4464, a width of 65536 becomes 0, and a height of -1 becomes 65535.
    const RectCase cases[] = {
        {0, 480, 640, 480, 0, 480, 640, 480},
        {-5, -300, 10, 20, -5, -300, 10, 20},
        {32767, -32768, 65535, 0, 32767, -32768, 65535, 0},
        {32768, 70000, 65536, -1, -32768, 4464, 0, 65535},
    };
    for (const RectCase& c : cases) {
        SDL_Rect rect = makeRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(rect.x, c.ex) << c.x;
        EXPECT_EQ(rect.y, c.ey) << c.y;
        EXPECT_EQ(rect.w, c.ew) << c.w;
        EXPECT_EQ(rect.h, c.eh) << c.h;
    }
}

TEST(BlitAt, LeavesTheCallersRectangleAloneWhenClipped) {
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    SDL_Surface* sprite = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 40, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_Rect where = makeRect(-10, 470, 40, 40);
    // SDL's blit writes the clipped rectangle back into its destination argument. These checks
    // show that blitAt does not pass on that change to the caller's rectangle.
    blitAt(sprite, screen, where);
    EXPECT_EQ(where.x, -10);
    EXPECT_EQ(where.y, 470);
    EXPECT_EQ(where.w, 40);
    SDL_FreeSurface(sprite);
}

// A missing or broken file stops the program with a clear message.
TEST(AssetLoading, MissingOrBrokenFileExitsWithCannotLoad) {
    ScratchDir dir;
    dir.writeFile("Broken/broken.png", "not a picture");
    dir.writeFile("Broken/broken.ogg", "not music");
    // Bytes that begin like a WAVE file but hold no audio, so loading fails while decoding rather
    // than on a missing file.
    dir.writeFile("Broken/broken.wav", "RIFF....WAVE");
    ASSERT_NE(openTestScreen(), nullptr);
    // EXPECT_EXIT runs the call in a child process. It expects exit code 1 and a message starting
    // with the path exactly as it was given.
    EXPECT_EXIT(loadImage("./Images/missing.png"), ::testing::ExitedWithCode(1),
                "Cannot load ./Images/missing.png: ");
    EXPECT_EXIT(loadImage("./Broken/broken.png"), ::testing::ExitedWithCode(1),
                "Cannot load ./Broken/broken.png: ");
    EXPECT_EXIT(loadBitmapKeyed("./Images/missing.bmp", 0, 0, 0), ::testing::ExitedWithCode(1),
                "Cannot load ./Images/missing.bmp: ");
    EXPECT_EXIT(loadSound("./Sound/missing.wav"), ::testing::ExitedWithCode(1),
                "Cannot load ./Sound/missing.wav: ");
    EXPECT_EXIT(loadSound("./Broken/broken.wav"), ::testing::ExitedWithCode(1),
                "Cannot load ./Broken/broken.wav: ");
    // Music paths are written without "./", and the message echoes each path in the form it was
    // given.
    EXPECT_EXIT(loadMusic("Sound/missing.ogg"), ::testing::ExitedWithCode(1),
                "Cannot load Sound/missing.ogg: ");
    EXPECT_EXIT(loadMusic("Broken/broken.ogg"), ::testing::ExitedWithCode(1),
                "Cannot load Broken/broken.ogg: ");
}

// The same with an audio device open, where the mixer does the decoding.
TEST(AssetLoading, WithAudioOpenBrokenSoundsStillStopTheProgram) {
    ScratchDir dir;
    dir.writeFile("Broken/broken.ogg", "OggS but not really");
    dir.writeFile("Broken/broken.wav", "RIFF....WAVE");
    ASSERT_NE(openTestScreen(), nullptr);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
    // A real file loads first, which shows the mixer works. The exits below must then come from
    // the broken files themselves.
    OwnedMusic menu = loadMusic("Sound/Menu.ogg");
    EXPECT_TRUE(menu);
    menu.reset();
    EXPECT_EXIT(loadSound("./Broken/broken.wav"), ::testing::ExitedWithCode(1), "Cannot load ./Broken/broken.wav: ");
    EXPECT_EXIT(loadMusic("Broken/broken.ogg"), ::testing::ExitedWithCode(1), "Cannot load Broken/broken.ogg: ");
    Mix_CloseAudio();
}

// Sound cut off in the middle, as by an interrupted copy, is not broken:
// it loads and plays, only shorter.
TEST(AssetLoading, AudioCutInTheMiddleLoadsAndPlaysShorter) {
    ScratchDir dir;
    auto halfOf = [&](const std::string& file) {
        // Reads the real asset from the run directory and writes its first half under Cut with the
        // same file name.
        std::ifstream in(std::filesystem::path(runDirectory()) / file, std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        dir.writeFile("Cut/" + std::filesystem::path(file).filename().string(), all.substr(0, all.size() / 2));
    };
    halfOf("Sound/Victory.wav");
    halfOf("Sound/Menu.ogg");
    ASSERT_NE(openTestScreen(), nullptr);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();

    OwnedChunk whole = loadSound("./Sound/Victory.wav");
    OwnedChunk cut = loadSound("./Cut/Victory.wav");
    ASSERT_NE(cut, nullptr);
    // alen is the decoded length in bytes. The cut file has some audio, but less than the whole
    // file.
    EXPECT_GT(cut->alen, 0u);
    EXPECT_LT(cut->alen, whole->alen);
    // Channel 0, no loops, no time limit. A result of 0 or more is the channel that started
    // playing.
    EXPECT_GE(Mix_PlayChannelTimed(0, cut, 0, -1), 0) << Mix_GetError();
    Mix_HaltChannel(-1);
    cut.reset();
    whole.reset();

    OwnedMusic music = loadMusic("Cut/Menu.ogg");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(Mix_PlayMusic(music, 0), 0) << Mix_GetError();
    // Music decoding happens while it plays, so this gives the shortened file time to be read past
    // its cut.
    SDL_Delay(200);  // decoding runs on the audio thread meanwhile
    Mix_HaltMusic();
    music.reset();
    Mix_CloseAudio();
}

}  // namespace
