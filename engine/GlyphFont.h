#pragma once
#include <SDL.h>

#include <string>

#include "engine/Owned.h"

// Short lines of capitals, digits and signs drawn from a generated sheet of
// equal cells: key names over the controls picture and the options panel.
class GlyphFont {
public:
    // `path`: a sheet keyed on black, one cell per character from ' ' to '`'.
    explicit GlyphFont(const char* path);

    // Draws `text` in capitals centred in `box`; what does not fit is cut
    // at the right, and a character the sheet lacks shows as '?'.
    void drawCentred(SDL_Surface* target, const std::string& text, SDL_Rect box) const;

    // The cell of `c` on the sheet, letters folded to capitals.
    static int glyphIndex(char c);

private:
    OwnedSurface sheet;
};

// What the controls picture and the options panel show for a key or button.
std::string keyLabel(SDLKey key);
std::string buttonLabel(int button);
