#pragma once

// Where the game writes key names over the pictures the asset generator
// draws: the generator leaves these boxes empty and the game fills them, so
// both read the numbers from here. Plain numbers only: the generator does
// not link SDL.
namespace layout {

struct Box {
    int x, y, w, h;
};

// The glyph sheet: one cell per character from ' ' to '`', in a row.
const int glyphWidth = 10;
const int glyphHeight = 18;
const char firstGlyph = ' ';
const char lastGlyph = '`';
const int glyphCount = lastGlyph - firstGlyph + 1;

// The controls picture: one row per action (up, down, left, right, weapon
// A, B, C, pause), a key box and, for the weapons and pause, a pad box.
const int controlsRowTop = 106;
const int controlsRowStep = 28;
const Box controlsKeyBox = {36, 0, 116, 22};  // y is the row's top
const Box controlsPadBox = {160, 0, 44, 22};

// The options panel: eighteen rows, each a label drawn in the picture and a
// value box the game fills.
const int optionRowCount = 18;
const Box optionValueBoxes[optionRowCount] = {
    // Music, effects, display, flashing.
    {164, 112, 132, 24},
    {164, 142, 132, 24},
    {164, 172, 132, 24},
    {164, 202, 132, 24},
    // Keys: up, down, left, right, weapon A, B, C, pause.
    {468, 112, 132, 24},
    {468, 142, 132, 24},
    {468, 172, 132, 24},
    {468, 202, 132, 24},
    {468, 232, 132, 24},
    {468, 262, 132, 24},
    {468, 292, 132, 24},
    {468, 322, 132, 24},
    // Pad buttons: weapon A, B, C, pause.
    {164, 284, 132, 24},
    {164, 311, 132, 24},
    {164, 338, 132, 24},
    {164, 365, 132, 24},
    // The scoreboard's address, in the room under the keyboard panel.
    {420, 367, 180, 24},
    // Back.
    {254, 408, 132, 24},
};
// Each row's label starts here; the marker of the chosen row sits just left of it.
const int optionLabelX[optionRowCount] = {40, 40, 40, 40, 344, 344, 344, 344, 344, 344, 344, 344, 40, 40, 40, 40, 344, 254};
const char* const optionLabels[optionRowCount] = {"MUSIC",    "EFFECTS",  "DISPLAY",  "FLASHING", "UP",       "DOWN",
                                                  "LEFT",     "RIGHT",    "WEAPON A", "WEAPON B", "WEAPON C",
                                                  "PAUSE",    "WEAPON A", "WEAPON B", "WEAPON C", "PAUSE",
                                                  "BOARD",    ""};
const int optionBoardRow = 16;
// The small panel the scoreboard's row sits in.
const Box optionBoardPanel = {328, 360, 288, 38};
// While the address is typed, a band over the Back row and the foot holds
// the whole line: the box it is typed in and a line for what is wrong with it.
const Box boardEntryBand = {0, 400, 640, 80};
const Box boardEntryBox = {40, 426, 560, 24};
const Box boardEntryNote = {40, 454, 560, 18};

// The practice panel, over the stage list's effect panel: a row per choice
// and START, each a label drawn in the picture and a value box the game
// fills; boxes are in the panel picture's own coordinates.
const Box practicePanel = {247, 0, 393, 480};
const int practiceRowCount = 5;
const Box practiceValueBoxes[practiceRowCount] = {
    {226, 146, 132, 24},  // stage
    {226, 182, 132, 24},  // start at
    {226, 218, 132, 24},  // lives
    {226, 254, 132, 24},  // weapon held
    {130, 306, 132, 24},  // start
};
const int practiceLabelX[practiceRowCount] = {56, 56, 56, 56, 130};
const char* const practiceLabels[practiceRowCount] = {"STAGE", "START AT", "LIVES", "WEAPON HELD", ""};

// The ten notches of a volume, inside its value box.
const int notchWidth = 10;
const int notchHeight = 14;
const int notchStep = 12;

// The stage frame's side panels: under each weapon's name the key that fires
// it, the pause key, and the graze meter the game fills.
const int hudWeaponRowTop = 194;
const int hudWeaponRowStep = 46;
const Box hudWeaponIcon = {8, 2, 36, 34};  // y from the row's top
const Box hudWeaponKeyBox = {50, 19, 82, 18};
const Box hudPauseKeyBox = {530, 430, 82, 18};
const Box hudGrazeMeter = {12, 374, 114, 14};

}  // namespace layout
