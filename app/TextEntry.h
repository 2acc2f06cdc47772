#pragma once
#include <SDL.h>

#include <string>

// One line of typed text, taken from key events: printable characters,
// Backspace, Return to keep it and Escape to cancel. A pad cannot type, so
// its confirm button keeps what is there and any other button empties it:
// a player without a keyboard can always leave, or clear the line and leave.
class TextEntry {
public:
    enum Outcome { Editing, Kept, Cancelled };

    // `longest`: characters past this are not taken.
    explicit TextEntry(int longest);

    // Starts over with `text` in the line (cut to `longest`).
    void start(const std::string& text);
    Outcome handle(const SDL_Event& event);
    const std::string& text() const { return line; }
    int longest() const { return room; }

private:
    int room;
    std::string line;
};
