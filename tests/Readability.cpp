/*
 * Plays one stage under the virtual clock with the autopilot steering, and measures how far each
 * visible object's colours stand from the scenery behind it. Watched<S> wraps a stage so that, on
 * sampled frames, the Sampler copies the screen right after the scenery is drawn. SamplingSeam's
 * flip then hands the finished frame to Sampler::frameDone, which lists the hero, its shots, the
 * started enemies and their bullets. It reads each object's pixels against the scenery copy and
 * adds one sample per object to its kind in StageReadability. The copy and the finished frame must
 * belong to the same frame, so sceneryDrawn has to run before that frame's flip.
 */
#include "Readability.h"

#include <SDL.h>
#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "Autopilot.h"
#include "shots/Bullet.h"
#include "enemies/Enemy.h"
#include "engine/VirtualSeam.h"
#include "hero/Hero.h"
#include "stages/Stage1.h"
#include "stages/Stage2.h"
#include "stages/Stage3.h"
#include "stages/Stage4.h"
#include "stages/Stage5.h"
#include "stages/Stage6.h"
#include "stages/Stage7.h"
#include "stages/Stage8.h"
#include "stages/Stage9.h"

namespace {

// The playfield between the status panels: nothing of the frame's art lies inside.
const int fieldLeft = 140, fieldRight = 500;

// Reads the surface as 32 bits a pixel, so a row is pitch/4 words; there is no bounds check, so
// callers keep x and y inside the surface.
Colour pixelColour(const SDL_Surface* s, int x, int y) {
    const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {double(r), double(g), double(b)};
}

// typeid on a reference to the polymorphic Enemy gives the most derived class; if demangling
// fails, the mangled name is used as the kind instead.
std::string className(const Enemy& enemy) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(enemy).name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : typeid(enemy).name();
    std::free(name);
    return result;
}

// The mean colour of a keyed picture's drawn pixels.
Colour meanOfPicture(const std::string& path) {
    Colour sum;
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) return sum;
    // Converting to the screen's format lets pixelColour read the picture in the same pixel layout
    // as the screen.
    SDL_Surface* s = SDL_ConvertSurface(loaded, SDL_GetVideoSurface()->format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    int n = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Colour c = pixelColour(s, x, y);
            if (c.r + c.g + c.b == 0) continue;  // the black key
            sum.r += c.r, sum.g += c.g, sum.b += c.b;
            ++n;
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    // With no drawn pixels, or a picture that failed to load, the result stays black.
    if (n) sum = {sum.r / n, sum.g / n, sum.b / n};
    return sum;
}

struct Object {
    std::string kind;
    SDL_Rect rect;
};

class Sampler {
public:
    Sampler(StageReadability& out, int every) : out(out), every(every) {}

    // With every = 9, frames 0, 9, 18 and so on are sampled.
    bool wanted(long frame) const { return frame % every == 0; }

    void sceneryDrawn(SDL_Surface* screen, long frame) {
        if (!wanted(frame)) return;
        SDL_LockSurface(screen);
        const Uint8* pixels = static_cast<const Uint8*>(screen->pixels);
        // The whole buffer, row padding included, is copied, so a surface with the screen's pitch
        // can read it at the same coordinates.
        scenery.assign(pixels, pixels + screen->pitch * screen->h);
        SDL_UnlockSurface(screen);
        sceneryFrame = frame;
    }

    void frameDone(SDL_Surface* screen, const StageLoop& stage) {
        // Nothing happens unless the scenery copy was taken on this very frame.
        if (sceneryFrame != stage.getFrame() || scenery.empty()) return;
        sceneryFrame = -1;  // the clear sequence flips again without new scenery
        std::vector<Object> objects = objectsOf(stage);
        // How many objects cover each pixel: only pixels one object covers are read.
        std::vector<unsigned char> cover(640 * 480, 0);
        // forEachPixel clips to the field, so cover is only counted there.
        for (const Object& o : objects) forEachPixel(o.rect, [&](int x, int y) { ++cover[y * 640 + x]; });
        // view keeps the screen's format, pitch and size but reads the scenery copy instead.
        SDL_Surface view = *screen;
        view.pixels = scenery.data();
        SDL_LockSurface(screen);
        for (const Object& o : objects) {
            // The object's pixels: drawn over the scenery, inside its own rectangle only.
            auto mine = [&](int x, int y) {
                if (x < fieldLeft || x >= fieldRight || y < 0 || y >= 480) return false;
                if (x < o.rect.x || x >= o.rect.x + o.rect.w || y < o.rect.y || y >= o.rect.y + o.rect.h) return false;
                if (cover[y * 640 + x] != 1) return false;
                const Colour a = pixelColour(screen, x, y), b = pixelColour(&view, x, y);
                // A pixel belongs to the object only if the finished frame differs from the
                // scenery there; object pixels that happen to match the scenery are not counted.
                return a.r != b.r || a.g != b.g || a.b != b.b;
            };
            Colour drawn;
            double edge = 0;
            int n = 0, edges = 0;
            forEachPixel(o.rect, [&](int x, int y) {
                if (!mine(x, y)) return;
                const Colour a = pixelColour(screen, x, y);
                drawn.r += a.r, drawn.g += a.g, drawn.b += a.b;
                ++n;
                // Its silhouette against the scenery just outside it.
                const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& p : around) {
                    if (p[0] < fieldLeft || p[0] >= fieldRight || p[1] < 0 || p[1] >= 480) continue;
                    // A neighbour that is the object's own pixel, or lies where objects overlap,
                    // does not count as an edge; each counted pair measures the object's pixel
                    // against the scenery under its neighbour.
                    if (mine(p[0], p[1]) || cover[p[1] * 640 + p[0]] > 1) continue;
                    edge += colourDistance(a, pixelColour(&view, p[0], p[1]));
                    ++edges;
                }
            });
            // A sample needs at least 4 pixels of its own and some rim; an object almost fully
            // hidden under others is dropped.
            if (n < 4 || edges == 0) continue;
            drawn = {drawn.r / n, drawn.g / n, drawn.b / n};
            std::string kind = o.kind == "Bullet" ? "Bullet:" + nearestBullet(drawn) : o.kind;
            Sightings& s = out.kinds[kind];
            // One distance for each sample: the mean over all of its rim pairs.
            s.distances.push_back(edge / edges);
            s.colour.r += drawn.r, s.colour.g += drawn.g, s.colour.b += drawn.b;
            ++s.samples;
        }
        SDL_UnlockSurface(screen);
    }

private:
    template <typename F>
    static void forEachPixel(const SDL_Rect& r, F f) {
        // Clipped to the field columns and the 480 screen rows.
        for (int y = std::max(0, int(r.y)); y < std::min(480, r.y + r.h); ++y)
            for (int x = std::max(fieldLeft, int(r.x)); x < std::min(fieldRight, r.x + r.w); ++x) f(x, y);
    }

    static std::string nearestBullet(const Colour& c) {
        std::string best;
        double bestDistance = 1e9;
        for (const auto& [name, colour] : bulletColours()) {
            const double d = colourDistance(c, colour);
            // On a tie the colour listed first wins; an empty list gives an empty name.
            if (d < bestDistance) bestDistance = d, best = name;
        }
        return best;
    }

    static std::vector<Object> objectsOf(const StageLoop& stage) {
        std::vector<Object> objects;
        Hero* hero = const_cast<Hero*>(stage.getHero());
        // A hero that has been hit is left out, but its shots are still listed.
        if (!hero->isHit()) objects.push_back({"Hero", hero->getRect()});
        for (int i = 0; i < hero->getShots().capacity(); ++i)
            if (const Bullet* shot = hero->getShots().at(i)) objects.push_back({"HeroShot", shot->getRect()});
        const Uint32 now = currentTicks();
        for (const std::unique_ptr<Enemy>& enemy : stage.getSlots()) {
            // Enemies that have not started yet at the current ticks are skipped; dying enemies
            // still add their bullets.
            if (!enemy || !enemy->hasStarted(now)) continue;
            if (!enemy->isDying()) objects.push_back({className(*enemy), enemy->getRect()});
            for (int b = 0; b < enemy->getBullets().capacity(); ++b)
                if (const Bullet* bullet = enemy->getBullets().at(b)) objects.push_back({"Bullet", bullet->getRect()});
        }
        return objects;
    }

    StageReadability& out;
    int every;
    std::vector<Uint8> scenery;
    long sceneryFrame = -1;
};

// A stage that lets the sampler copy the screen once its scenery is drawn.
template <typename S>
class Watched : public S {
public:
    Watched(SDL_Surface* screen, Sampler& sampler) : S(screen, 13), screen(screen), sampler(sampler) {}

protected:
    void drawScenery(ScrollingBackground& background, int step, bool bossEngaged) override {
        // The base draws first, so the copy holds the scenery just drawn and none of the objects.
        S::drawScenery(background, step, bossEngaged);
        sampler.sceneryDrawn(screen, this->getFrame());
    }

private:
    SDL_Surface* screen;
    Sampler& sampler;
};

// The caller owns the new stage; any number outside 1 to 9 gives nullptr.
StageLoop* watchedStage(int number, SDL_Surface* screen, Sampler& sampler) {
    switch (number) {
    case 1: return new Watched<Stage1>(screen, sampler);
    case 2: return new Watched<Stage2>(screen, sampler);
    case 3: return new Watched<Stage3>(screen, sampler);
    case 4: return new Watched<Stage4>(screen, sampler);
    case 5: return new Watched<Stage5>(screen, sampler);
    case 6: return new Watched<Stage6>(screen, sampler);
    case 7: return new Watched<Stage7>(screen, sampler);
    case 8: return new Watched<Stage8>(screen, sampler);
    case 9: return new Watched<Stage9>(screen, sampler);
    default: return nullptr;
    }
}

class SamplingSeam : public VirtualSeam {
public:
    SamplingSeam(Sampler& sampler) : sampler(sampler) {}
    void flip(SDL_Surface* screen) override {
        // Each flip ends a frame; sampling waits until a stage is set and its slot list is not
        // empty.
        if (stage && !stage->getSlots().empty()) sampler.frameDone(screen, *stage);
    }
    const StageLoop* stage = nullptr;

private:
    Sampler& sampler;
};

}  // namespace

double colourDistance(const Colour& a, const Colour& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

double brightness(const Colour& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

double Sightings::meanDistance() const {
    double sum = 0;
    for (double d : distances) sum += d;
    // Gives 0 when there are no samples.
    return distances.empty() ? 0 : sum / distances.size();
}

double Sightings::worstTenth() const {
    if (distances.empty()) return 0;
    std::vector<double> sorted = distances;
    std::sort(sorted.begin(), sorted.end());
    // Takes the sample at index size/10 once sorted: with 25 samples that is index 2, the third
    // lowest.
    return sorted[sorted.size() / 10];
}

const std::vector<std::pair<std::string, Colour>>& bulletColours() {
    static std::vector<std::pair<std::string, Colour>> colours;
    // Filled on the first call only and then reused; a picture that fails to load stays in the
    // list as black.
    if (colours.empty())
        for (const char* name : {"Rouge", "Bleu", "Vert", "Violet"})
            colours.push_back({name, meanOfPicture(std::string("Images/Tirs/Tir1_") + name + "_Ennemi.bmp")});
    return colours;
}

StageReadability measureStage(int number, int every) {
    StageReadability out;
    out.stage = number;
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (!screen) return out;
    // Loads the bullet colours before play, while the video surface is known to exist, since their
    // conversion uses its format.
    bulletColours();
    Sampler sampler(out, every);
    SamplingSeam seam(sampler);
    std::unique_ptr<StageLoop> stage(watchedStage(number, screen, sampler));
    if (!stage) return out;
    seam.stage = stage.get();
    // With this many lives the autopilot can play on until the stage reaches its end.
    stage->setLives(99999);
    stage->setScore(0);
    // On every wait, the autopilot pushes the input for the current state of the stage.
    seam.onDelay = [&](long) { autopilot(seam, *stage); };
    stage->run();
    out.cleared = stage->getResult() == Cleared;
    for (auto& [kind, s] : out.kinds)
        if (s.samples) s.colour = {s.colour.r / s.samples, s.colour.g / s.samples, s.colour.b / s.samples};
    return out;
}
