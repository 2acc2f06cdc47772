#pragma once

// Where the game lays generated pictures over other generated pictures: the
// generator draws each to fit, the game puts it in place, so both read the
// numbers from here. Plain numbers only: the generator does not link SDL.
namespace menuLayout {

// The stage list: nine rows a step apart, and the pilot window below them.
// A locked row nobody has highlighted is a strip cut from a list drawn so,
// laid over the row.
const int listRowTop = 35;
const int listRowStep = 34;
const int listStripX = 8;
const int listStripWidth = 230;
const int listRowHeight = 32;
const int listPilotX = 37;
const int listPilotY = 362;  // its framed window ends above the screen's edge
const int listPilotSize = 100;

// The game-over screen: the plate of the run's score, the well in it that
// holds the five in-game digits (20 wide, 26 apart), and NEW BEST below.
const int scorePlateX = 170, scorePlateY = 296, scorePlateWidth = 300, scorePlateHeight = 44;
const int scoreWellLeft = 154, scoreWellTop = 4, scoreWellWidth = 138;  // within the plate
const int scoreDigitsWidth = 4 * 26 + 20;
const int newBestX = 190, newBestY = 348, newBestWidth = 260, newBestHeight = 44;

}  // namespace menuLayout
