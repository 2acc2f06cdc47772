// Wrapping text to a width in the glyph font: where lines break, where the
// dots go, and that a wrapped block stays inside its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GlyphFont.h"
#include "engine/Graphics.h"
#include "engine/PanelLayout.h"
#include "TestSupport.h"

namespace {

// Wraps text and turns each TextLine's start and length back into a substring. When wrapText
// reports a cut, textCut is appended to the last line, so expectations read as the player sees
// them. The buffer holds 8 lines, more than any case's maxLines.
std::vector<std::string> wrapped(const std::string& text, int columns, int maxLines, bool& cut) {
    TextLine lines[8];
    const int count = wrapText(text, columns, lines, maxLines, cut);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(text.substr(lines[i].start, lines[i].length));
    // The empty check guards text that wraps to no lines at all.
    if (cut && !out.empty()) out.back() += textCut;
    return out;
}

TEST(WrapText, BreaksAtSpacesWithinTheWidthAndCutsWithDots) {
    struct Case {
        const char* name;
        std::string text;
        int columns, maxLines;
        std::vector<std::string> lines;  // with the dots where the text was cut
    };
    const Case cases[] = {
        {"empty", "", 10, 3, {}},
        {"only spaces", "   ", 10, 3, {}},
        {"short", "Rejected:", 10, 3, {"Rejected:"}},
        {"exactly the width", "0123456789", 10, 3, {"0123456789"}},
        {"a space just past the width", "0123456789 next", 10, 3, {"0123456789", "next"}},
        {"one past the width breaks at the space", "diverged at frame", 10, 3, {"diverged", "at frame"}},
        {"spaces between words are not carried", "a    b", 3, 3, {"a", "b"}},
        {"a word longer than a line is cut across lines", "abcdefghijklmnopqrstuvwxy", 10, 3,
         {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"a long word after a short one starts its own line", "at http://board.example.org/x", 10, 4,
         {"at", "http://boa", "rd.example", ".org/x"}},
        {"many lines end with dots at a space",
         "the score in the file is not the score the run makes when it is played again", 16, 3,
         {"the score in the", "file is not the", "score the run..."}},
        {"the dots take a word's end when it has no space", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 10, 2,
         {"aaaaaaaaaa", "aaaaaaa..."}},
        {"what fits in the last line is not cut", "one two three", 7, 2, {"one two", "three"}},
        {"one line of room", "Could not reach the board: Couldn't connect to server", 30, 1,
         {"Could not reach the board:..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool cut = false;
        const std::vector<std::string> lines = wrapped(c.text, c.columns, c.maxLines, cut);
        EXPECT_EQ(lines, c.lines);
        // The dots count toward the width: "score the run..." is 13 letters plus 3 dots, exactly
        // the 16 columns.
        for (const std::string& line : lines) EXPECT_LE(static_cast<int>(line.size()), c.columns) << line;
    }
}

// However long the reason, nothing is drawn outside the box the screen gives it.
TEST(WrapText, DrawsOnlyInsideItsBox) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    GlyphFont font("./Images/Options/Font.png");
    // The box is 337 px wide and exactly three line steps tall, so three lines are the most
    // drawWrapped may use, and it must report using all three.
    const SDL_Rect box = makeRect(300, 300, 337, 3 * GlyphFont::lineStep);
    const std::string reason(600, 'W');
    const std::string words = "diverged at frame 4200: the hero is not where the recording has it, " + reason;
    // Both an unbroken 600-letter word and words followed by it must be cut to fit.
    for (const std::string& text : {reason, words}) {
        // Clearing to 0 makes every nonzero pixel one the text drew.
        SDL_FillRect(screen, nullptr, 0);
        EXPECT_EQ(font.drawWrapped(screen, text, box, 3), 3);
        SDL_LockSurface(screen);
        int inside = 0, outside = 0;
        for (int y = 0; y < screen->h; ++y)
            for (int x = 0; x < screen->w; ++x) {
                // Pitch is in bytes, so dividing by 4 gives the row stride in 32-bit pixels; this
                // assumes the test screen is 32 bits deep.
                const Uint32 pixel = static_cast<Uint32*>(screen->pixels)[y * screen->pitch / 4 + x];
                if (pixel == 0) continue;
                const bool in = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
                ++(in ? inside : outside);
            }
        SDL_UnlockSurface(screen);
        // More than 100 lit pixels inside proves text was drawn, so "none outside" cannot pass by
        // drawing nothing.
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
    }
}

}  // namespace
