/*
 * Draws text from one sheet of fixed-size glyphs in a single row. glyphIndex turns a character
 * into its column: lowercase becomes uppercase, anything outside the sheet's range becomes '?'.
 * drawCentred puts one line in the middle of a box, dropping whatever does not fit on the right.
 * drawWrapped splits text with wrapText, stacks the lines upward from the box's bottom and ends
 * the last with textCut when text was left over.
 */
#include "engine/GlyphFont.h"

#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/PanelLayout.h"
#include "engine/SettingsFile.h"

GlyphFont::GlyphFont(const char* path) : sheet(loadImageKeyed(path, 0, 0, 0)) {}

int GlyphFont::glyphIndex(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < layout::firstGlyph || c > layout::lastGlyph) c = '?';
    return c - layout::firstGlyph;
}

void GlyphFont::drawCentred(SDL_Surface* target, std::string_view text, SDL_Rect box, std::string_view tail) const {
    // The tail counts toward the length, so with a line that fills the box the tail is what gets
    // dropped first.
    const int fits = box.w / layout::glyphWidth;
    const int length = static_cast<int>(text.size() + tail.size());
    const int shown = length < fits ? length : fits;
    int x = box.x + (box.w - shown * layout::glyphWidth) / 2;
    const int y = box.y + (box.h - layout::glyphHeight) / 2;
    for (int i = 0; i < shown; ++i, x += layout::glyphWidth) {
        // Past the end of `text` the characters come from `tail`.
        const char c = i < static_cast<int>(text.size()) ? text[i] : tail[i - text.size()];
        SDL_Rect cell = makeRect(glyphIndex(c) * layout::glyphWidth, 0, layout::glyphWidth, layout::glyphHeight);
        SDL_Rect where = makeRect(x, y, 0, 0);
        SDL_BlitSurface(sheet, &cell, target, &where);
    }
}

int GlyphFont::drawWrapped(SDL_Surface* target, std::string_view text, SDL_Rect box, int maxLines) const {
    const int mostLines = 8;
    TextLine lines[mostLines];
    bool cut = false;
    // Never more than eight lines, whatever `maxLines` asks.
    const int count = wrapText(text, box.w / layout::glyphWidth, lines, maxLines < mostLines ? maxLines : mostLines,
                               cut);
    for (int i = 0; i < count; ++i) {
        // The last line sits on the box's bottom; each earlier one is `lineStep` higher.
        const int y = box.y + box.h - layout::glyphHeight - (count - 1 - i) * lineStep;
        const bool last = i == count - 1;
        drawCentred(target, text.substr(lines[i].start, lines[i].length), makeRect(box.x, y, box.w, layout::glyphHeight),
                    last && cut ? textCut : std::string_view());
    }
    return count;
}

int wrapText(std::string_view text, int columns, TextLine* lines, int maxLines, bool& cut) {
    cut = false;
    if (columns < 1 || maxLines < 1) {
        // With no room at all, cut is set only if the text holds something other than spaces.
        cut = text.find_first_not_of(' ') != std::string_view::npos;
        return 0;
    }
    const int size = static_cast<int>(text.size());
    auto skipSpaces = [&](int at) {
        while (at < size && text[at] == ' ') ++at;
        return at;
    };
    int at = skipSpaces(0);
    int count = 0;
    while (at < size && count < maxLines) {
        int length = size - at;
        int next = size;
        if (length > columns) {
            // The last space that leaves a line of at most `columns`; a space
            // just past them is a break too.
            int space = at + columns;
            while (space > at && text[space] != ' ') --space;
            // Columns 10, "hello big world": text[10] is 'w', so the break is the space at 9,
            // giving "hello big", then "world".
            if (space > at) {
                length = space - at;
                next = space;
            } else {
                // One word longer than a line is split hard at `columns`.
                length = columns;
                next = at + columns;
            }
        }
        while (length > 0 && text[at + length - 1] == ' ') --length;
        lines[count++] = {at, length};
        at = skipSpaces(next);
    }
    if (at < size) {
        cut = true;
        // Room for the dots, at a space where there is one.
        TextLine& last = lines[count - 1];
        const int room = columns - static_cast<int>(textCut.size());
        if (last.length > room) {
            int space = last.start + (room > 0 ? room : 0);
            while (space > last.start && text[space] != ' ') --space;
            // With no space to break at, the line is cut at `room`; a `room` of zero or less
            // leaves it empty, showing only the dots.
            last.length = space > last.start ? space - last.start : (room > 0 ? room : 0);
            while (last.length > 0 && text[last.start + last.length - 1] == ' ') --last.length;
        }
    }
    return count;
}

std::string keyLabel(SDLKey key) {
    const char* name = keyName(key);
    // A key with no name shows as "?".
    return name ? name : "?";
}

std::string buttonLabel(int button) { return "BUTTON " + std::to_string(button); }
