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

void GlyphFont::drawCentred(SDL_Surface* target, const std::string& text, SDL_Rect box) const {
    const int fits = box.w / layout::glyphWidth;
    const int shown = static_cast<int>(text.size()) < fits ? static_cast<int>(text.size()) : fits;
    int x = box.x + (box.w - shown * layout::glyphWidth) / 2;
    const int y = box.y + (box.h - layout::glyphHeight) / 2;
    for (int i = 0; i < shown; ++i, x += layout::glyphWidth) {
        SDL_Rect cell = makeRect(glyphIndex(text[i]) * layout::glyphWidth, 0, layout::glyphWidth,
                                 layout::glyphHeight);
        SDL_Rect where = makeRect(x, y, 0, 0);
        SDL_BlitSurface(sheet, &cell, target, &where);
    }
}

std::string keyLabel(SDLKey key) {
    const char* name = keyName(key);
    return name ? name : "?";
}

std::string buttonLabel(int button) { return "BUTTON " + std::to_string(button); }
