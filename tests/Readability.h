#pragma once
// How well what matters stands out from the scenery it flies over. A stage
// is played under the virtual clock by the autopilot; on sampled frames the
// screen is copied right after the scenery is drawn and again when the frame
// is complete. Where the two differ inside an object's rectangle (and no
// other object's), those pixels are the object and the copy shows the
// scenery under them. An object reads by its silhouette, so its distance
// from the scenery is taken across its edge: each pixel of its rim against
// the scenery pixel just outside it.
#include <map>
#include <string>
#include <vector>

struct Colour {
    double r = 0, g = 0, b = 0;
};

double colourDistance(const Colour& a, const Colour& b);
double brightness(const Colour& c);

// Every sample of one kind of object in one stage.
struct Sightings {
    std::vector<double> distances;  // across its edge from the scenery, one per sample
    Colour colour;                  // mean over the samples
    int samples = 0;

    double meanDistance() const;
    // The distance below which the worst tenth of the samples fall.
    double worstTenth() const;
};

// Kinds: "Hero", "HeroShot", an enemy's class name (bosses included) and
// "Bullet:<colour>" for the enemies' bullets by their picture's colour.
struct StageReadability {
    int stage = 0;
    bool cleared = false;
    std::map<std::string, Sightings> kinds;
};

// Plays stage `number` (1-9) to its end from the folder that holds Images/,
// sampling one frame in `every`. Needs the video mode set.
StageReadability measureStage(int number, int every);

// The colours the enemies' bullets are drawn in, named as their pictures are.
const std::vector<std::pair<std::string, Colour>>& bulletColours();
