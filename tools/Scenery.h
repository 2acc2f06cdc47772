#pragma once
#include "Canvas.h"

// The stage backgrounds. Each draws one full picture; `variant` picks one
// of the images the game alternates between, which differ only in what
// flickers (fires, lights, smoke), so the switch reads as animation.
namespace scenery {

// Stage 1: a dead town at dusk seen from above, 640 x 3200, revealed from
// its outskirts at the bottom to the cathedral square at the top.
void drawDeadTown(art::Canvas& c, int variant);

}  // namespace scenery

namespace scenery {

// Wrapping 640 x 480 backgrounds: their top and bottom rows join, so the
// picture can scroll for ever. `variant` picks the flicker state.
void drawDevilSea(art::Canvas& c, int variant);
void drawCave(art::Canvas& c, int variant);
void drawNightCity(art::Canvas& c, int variant);
void drawDeepSpace(art::Canvas& c, int variant);
void drawHive(art::Canvas& c, int variant);
void drawFactory(art::Canvas& c, int variant);  // three images, 0..2
void drawStarStream(art::Canvas& c);

// Playfield-sized (364 x 480) pictures the late stages show in place of
// their scrolling background.
void drawWhiteOut(art::Canvas& c);
void drawPulsingStars(art::Canvas& c, int step);  // 0..5
void drawEternity(art::Canvas& c, int step);      // 0..6
void drawMask(art::Canvas& c, int step);          // 0..6

}  // namespace scenery
