#pragma once
#include <string>

// Each stage's scenery: its backgrounds, drawn and written below `root` in
// the stage's own file. The scrolling ones of stages 2 to 8 are 640 x 480
// and wrap (their top and bottom rows join); pictures that differ only in
// what flickers (fires, lights, smoke) alternate in the game as animation.
namespace scenery {

// A dead town at dusk seen from above, 640 x 3200, revealed from its
// outskirts at the bottom to the cathedral square at the top.
void writeStage1(const std::string& root);
void writeStage2(const std::string& root);
// The cave, and the playfield-sized (364 x 480) white-out and pulsing stars
// shown in its place (the white-out also in stages 8 and 9).
void writeStage3(const std::string& root);
void writeStage4(const std::string& root);
void writeStage5(const std::string& root);
void writeStage6(const std::string& root);
// Three images of the factory.
void writeStage7(const std::string& root);
// The star stream, and the eternity pictures shown in its place.
void writeStage8(const std::string& root);
// The mask, seven steps of it cracking open.
void writeStage9(const std::string& root);

}  // namespace scenery
