#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/VirtualSeam.h"

class StageLoop;

// A compact record of what the game did, frame by frame: what it drew (which
// picture, from where, to where, in order), what the stage in play holds (the
// hero, every enemy and boss, every bullet slot), the clock and how many random
// numbers were drawn. Pictures are named by their file, never by their pixels,
// so new art leaves the trace as it is.
//
// A frame ends at its flip. Frames are folded into blocks; one line a block
// keeps the files small while still saying where play first went another way.
class FrameTrace {
public:
    static const int framesPerBlock = 50;

    // `playing` names the stage in play at a flip, or null between stages.
    explicit FrameTrace(std::function<const StageLoop*()> playing);

    void endFrame(Uint32 ticks);
    // Closes the last, possibly short, block.
    void finish();

    const std::vector<std::string>& lines() const { return blockLines; }
    long frames() const { return frameCount; }

private:
    void hashState(const StageLoop& stage);

    std::function<const StageLoop*()> playing;
    std::vector<std::string> blockLines;
    long frameCount = 0;
    std::uint64_t drawHash = 0;
    std::uint64_t stateHash = 0;
    std::string summary;
    Uint32 lastTicks = 0;
};

// A virtual clock that closes a trace frame at every flip.
class TracingSeam : public VirtualSeam {
public:
    explicit TracingSeam(FrameTrace& trace, Uint32 startTicks = 1000) : VirtualSeam(startTicks), trace(trace) {}
    void flip(SDL_Surface* screen) override {
        trace.endFrame(ticks());
        VirtualSeam::flip(screen);
    }

private:
    FrameTrace& trace;
};

// What the interposed SDL calls saw since the last call: every blit the game
// made, folded into a hash.
std::uint64_t takeDrawHash();
// The random numbers the game drew since the generator last started over.
long randomDraws();
// Starts the game's generator over, as in a fresh process.
void restartRandom();

// Compares `lines` with the golden file `name`.trace, or writes it when the
// environment asks for new golden files (NINEFOLD_TRACE_WRITE=1). Empty when
// they agree; otherwise where and how they first differ.
std::string checkAgainstGolden(const std::string& name, const std::vector<std::string>& lines);
