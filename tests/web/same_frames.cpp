// Compares the frames the desktop build and the browser build wrote while
// playing the same replay (ninefold --replay FILE --frames-to FOLDER, and the
// page's frames for tests/web/same_frames.js), pixel for pixel, and prints
// the worst difference of each stage. Every differing or missing frame is
// named by stage, frame and place; exits 1 if there is one.
// Usage: ninefold_sameframes DESKTOP_FRAMES BROWSER_FRAMES
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "SameFrames.h"

namespace fs = std::filesystem;

namespace {

// One frame file's stage and frame number, read from its name.
struct Shot {
    int stage = 0;
    unsigned frame = 0;
};

// stageS-frameF.png, as both builds name them.
bool parseName(const std::string& name, Shot& shot) {
    // The %c takes the final letter so the count of 3 proves the pattern matched through "pn"; the
    // suffix test then turns away names with anything after ".png". "stage3-frame000120.png" gives
    // stage 3, frame 120.
    char end = 0;
    return std::sscanf(name.c_str(), "stage%d-frame%u.pn%c", &shot.stage, &shot.frame, &end) == 3 && end == 'g' &&
           name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

struct StageFigures {
    int frames = 0;
    int differing = 0;
    FrameDifference worst;
    unsigned worstFrame = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESKTOP_FRAMES BROWSER_FRAMES\n", argv[0]);
        return 2;
    }
    const fs::path desktopFolder = argv[1], browserFolder = argv[2];
    // Keyed by frame number, so the desktop's frames are walked in frame order; only the browser's
    // names are kept, as each is later looked up by the name rebuilt from a desktop frame.
    std::map<unsigned, Shot> desktop;
    std::set<std::string> browserNames;
    for (const auto& entry : fs::directory_iterator(desktopFolder)) {
        Shot shot;
        if (parseName(entry.path().filename().string(), shot)) desktop[shot.frame] = shot;
    }
    for (const auto& entry : fs::directory_iterator(browserFolder)) {
        Shot shot;
        if (parseName(entry.path().filename().string(), shot)) browserNames.insert(entry.path().filename().string());
    }
    std::map<int, StageFigures> stages;
    int faults = 0;
    // Every fault is counted, but only the first 40 are printed, keeping the output short when a
    // whole stage drifts.
    auto fault = [&](const Shot& shot, const std::string& what) {
        if (++faults <= 40) std::printf("stage %d, frame %u: %s\n", shot.stage, shot.frame, what.c_str());
    };
    for (const auto& [frame, shot] : desktop) {
        char name[48];
        // The name is rebuilt with the frame number padded to six digits, so a browser file is
        // found only when it uses that same form.
        std::snprintf(name, sizeof name, "stage%d-frame%06u.png", shot.stage, shot.frame);
        // Taken before any check, so a stage whose frames are all missing still gets a row in the
        // table, with 0 frames.
        StageFigures& figures = stages[shot.stage];
        // The erase serves as both the lookup and the removal: whatever survives the loop is a
        // frame the browser wrote and the desktop did not.
        if (!browserNames.erase(name)) {
            fault(shot, "the browser wrote no such frame");
            continue;
        }
        RgbaPicture a, b;
        std::string error;
        if (!readRgba((desktopFolder / name).string(), a, error)) {
            fault(shot, "cannot read the desktop's frame: " + error);
            continue;
        }
        if (!readRgba((browserFolder / name).string(), b, error)) {
            fault(shot, "cannot read the browser's frame: " + error);
            continue;
        }
        if (a.width != b.width || a.height != b.height) {
            fault(shot, "the browser's frame is " + std::to_string(b.width) + " x " + std::to_string(b.height));
            continue;
        }
        // Only frames that were read and matched in size count as compared; the ones skipped above
        // appear only as faults.
        ++figures.frames;
        const FrameDifference difference = frameDifference(a, b);
        if (difference.pixels == 0) continue;
        ++figures.differing;
        fault(shot, describe(difference));
        // The worst frame is the one with the most differing pixels; on a tie the earlier frame,
        // seen first, is kept.
        if (difference.pixels > figures.worst.pixels) {
            figures.worst = difference;
            figures.worstFrame = frame;
        }
    }
    // Each name left here already passed parseName, so parsing it again yields the stage and frame
    // for the message.
    for (const std::string& name : browserNames) {
        Shot shot;
        parseName(name, shot);
        fault(shot, "the browser wrote a frame the desktop did not");
    }
    // Reports how many faults went unprinted, e.g. 55 faults print 40 lines and then "... and 15
    // more".
    if (faults > 40) std::printf("... and %d more\n", faults - 40);

    std::printf("%-6s %8s %9s  %s\n", "stage", "frames", "differing", "worst difference");
    int compared = 0;
    for (const auto& [stage, figures] : stages) {
        compared += figures.frames;
        std::string worst = "none";
        if (figures.differing)
            worst = "frame " + std::to_string(figures.worstFrame) + ": " + describe(figures.worst);
        std::printf("%-6d %8d %9d  %s\n", stage, figures.frames, figures.differing, worst.c_str());
    }
    std::printf("%d frames compared, %d at fault\n", compared, faults);
    // A run that compared no frame at all also exits 1, so two empty or mistaken folders do not
    // pass.
    return faults == 0 && compared > 0 ? 0 : 1;
}
