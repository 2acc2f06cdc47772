#pragma once
// What every benchmark shares: clocks, memory readings, the split of a
// frame's CPU into game logic, drawing and the flip, and the figures printed.
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/VirtualSeam.h"

class StageLoop;

double wallMs();
// CPU time of the calling thread: what a frame costs, whatever else the
// machine's cores were doing meanwhile.
double cpuMs();
// Peak and current resident memory of this process, in KiB.
long peakRssKb();
long currentRssKb();

struct Figures {
    double median, p99, worst;
};
Figures figuresOf(std::vector<double> values);

// Milliseconds spent inside SDL_UpperBlit since the last call. Every picture
// the game draws goes through that one SDL call, so the bench binaries
// interpose it (BlitInterposer.cpp; no change to the game) and clock each call on the cheap
// monotonic clock (a thread-CPU reading is a system call).
double takeDrawingMs();

// One frame, split: the flip, the blits (drawing), the rest (game logic:
// events, input, collisions, movement, scripts, and the calls around the blits).
struct FrameCost {
    // From a frame's CPU time and its flip's, with its blits' time; a blit
    // that lost the core for a moment cannot push logic below zero.
    static FrameCost split(double cpu, double flip, double drawing);

    double logic = 0, drawing = 0, flip = 0;
    int objects = 0;  // enemies and bullets in play
    bool bossFight = false;
    double total() const { return logic + drawing + flip; }
};

// Several identical runs (the game is deterministic under the virtual clock):
// for each frame keep the run in which it cost least, which strips out the
// moments another process had the core. Null when the runs differ in length.
std::vector<FrameCost> lowestPerFrame(const std::vector<std::vector<FrameCost>>& runs, bool* sameLength);

// "label  frames | logic median p99 | drawing median p99 | flip median p99 | total median p99 worst"
void printSplit(const char* label, const std::vector<FrameCost>& frames);
// The p99 of each run's totals, to show how much the machine's noise moved them.
void printSpread(const std::vector<std::vector<FrameCost>>& runs);

// A virtual clock that also times the flips and keeps them out of the drawing figure.
class BenchSeam : public VirtualSeam {
public:
    void flip(SDL_Surface* screen) override;
    void delay(Uint32 ms) override;
    // Milliseconds spent flipping since the last call.
    double takeFlipMs();
    // The length of the wait in progress: a frame's is at most one period,
    // a pause's is seconds.
    Uint32 lastDelayMs() const { return delayMs; }

private:
    double flipMs = 0;
    Uint32 delayMs = 0;
};

// The 640 x 480 x 32 double-buffered mode the game asks for (full screen
// when `fullScreen`), SDL initialised as the game does it, and the mixer
// opened when `audio`. Null on failure, with the reason printed.
SDL_Surface* openGameScreen(bool fullScreen, bool audio);

// Stage 1 to 9 built as the menu builds it.
std::unique_ptr<StageLoop> makeStage(int number, SDL_Surface* screen);

// Enemies that have started and every bullet they have in flight.
int objectsInPlay(const StageLoop& stage);

// The benches' player, written into a key-state array: under the boss (or
// the middle of the playfield) with the weapon the boss's colour needs.
void steer(Uint8* keys, const StageLoop& stage);
