#pragma once
#include <SDL.h>

#include <string>
#include <string_view>

#include "engine/Owned.h"

// Short lines of capitals, digits and signs drawn from a generated sheet of
// equal cells: key names over the controls picture and the options panel.
class GlyphFont {
public:
    // `path`: a sheet keyed on black, one cell per character from ' ' to '`'.
    explicit GlyphFont(const char* path);

    // Draws `text`, then `tail`, in capitals centred in `box`; what does not
    // fit is cut at the right, and a character the sheet lacks shows as '?'.
    void drawCentred(SDL_Surface* target, std::string_view text, SDL_Rect box, std::string_view tail = {}) const;

    // From one line of wrapped text to the next.
    static const int lineStep = 20;

    // Draws `text` wrapped to the width of `box` in at most `maxLines` lines
    // `lineStep` apart, each centred, the last line's foot at the box's foot;
    // returns how many lines it drew.
    int drawWrapped(SDL_Surface* target, std::string_view text, SDL_Rect box, int maxLines) const;

    // The cell of `c` on the sheet, letters folded to capitals.
    static int glyphIndex(char c);

private:
    OwnedSurface sheet;
};

// One line of wrapped text: where it starts in the text and how long it is.
struct TextLine {
    int start = 0;
    int length = 0;
};
// The three dots that end a line where the text goes on past the last line.
const std::string_view textCut = "...";

// Breaks `text` into lines of at most `columns` characters, at spaces where
// it can (a word longer than a line is cut across lines), into at most
// `maxLines` of `lines`. When the text does not fit, `cut` is set and the
// last line is shortened to leave room for `textCut` after it. Returns the
// number of lines; allocates nothing.
int wrapText(std::string_view text, int columns, TextLine* lines, int maxLines, bool& cut);

// What the controls picture and the options panel show for a key or button.
std::string keyLabel(SDLKey key);
std::string buttonLabel(int button);
