#include "app/TextEntry.h"

namespace {

// The character a key press types, or 0. With SDL's Unicode translation on it
// is the one the keyboard layout gives; without it (a scripted event) the
// key's own symbol, unshifted.
char typedCharacter(const SDL_keysym& key) {
    const int code = key.unicode != 0 ? static_cast<int>(key.unicode) : static_cast<int>(key.sym);
    return code >= ' ' && code <= '~' ? static_cast<char>(code) : 0;
}

}  // namespace

// The line never outgrows the room reserved here, so typing allocates nothing.
TextEntry::TextEntry(int longest) : room(longest < 1 ? 1 : longest) { line.reserve(static_cast<size_t>(room)); }

void TextEntry::start(const std::string& text) { line.assign(text, 0, static_cast<size_t>(room)); }

TextEntry::Outcome TextEntry::handle(const SDL_Event& event) {
    if (event.type == SDL_JOYBUTTONDOWN) {
        if (event.jbutton.button == 1) return Kept;
        line.clear();
        return Editing;
    }
    if (event.type != SDL_KEYDOWN) return Editing;
    switch (event.key.keysym.sym) {
    case SDLK_ESCAPE: return Cancelled;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Kept;
    case SDLK_BACKSPACE:
        if (!line.empty()) line.pop_back();
        return Editing;
    default: break;
    }
    const char c = typedCharacter(event.key.keysym);
    if (c != 0 && static_cast<int>(line.size()) < room) line += c;
    return Editing;
}
