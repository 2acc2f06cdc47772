#pragma once
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shots/Bullet.h"
#include "shots/BulletPool.h"
#include "enemies/DeathCycle.h"
#include "enemies/Enemy.h"
#include "engine/Owned.h"

// A stretch of a movement path: (dx, dy) added to the move on the phase
// frames `from` to `to`.
struct Stretch {
    int from, to, dx, dy;
};
using Path = std::vector<Stretch>;

// One row of a boss's script: what a phase does on each of its frames and
// what happens on the frame after its last one. "Every n frames" counts the
// phase's own frames from 0, so it includes the first.
struct PhaseRow {
    // Transform: a four-state boss leaves its build-up and shows its body.
    enum EndFlag { None = 0, Voice = 1, Engage = 2, Transform = 4 };

    int phase;
    int length;           // frames, each time the boss enters the phase...
    int firstLength = 0;  // ...except the first time, when this is not 0
    // Where several rows share a phase, each frame runs the first whose hit
    // point guard holds: more than `whileAbove`, at most `whileAtMost`.
    std::optional<int> whileAbove = std::nullopt, whileAtMost = std::nullopt;
    // Per frame.
    bool idle = false;  // the two idle images swap every 8 frames; a four-state boss cycles its body set instead
    bool voiceFirst = false;  // the voice on the phase's first frame
    int dx = 0, dy = 0;
    const Path* path = nullptr;  // added to the move
    int attackMode = -1;         // -1 leaves it as it is
    int fireEvery = 0;           // 0: no volley
    int fireUntil = -1;          // volleys only while the phase frame is at most this; -1: no limit
    // At the end.
    int next = 0;
    int image = -1;  // -1 keeps the current one
    int atEnd = None;
    int nextMode = -1;  // the `attackMode` the next phase starts with; -1 leaves it
    // A pair of phases that repeats: while fewer than `repeatTimes` repeats
    // have run, go back to `repeatPhase` instead of `next`.
    int repeatTimes = 0;
    int repeatPhase = 0, repeatImage = -1;
    // A boss's own extra for this phase (its meaning is the boss's), handed
    // to phaseExtras and endExtras; 0 for none.
    int special = 0;
};

// A volley: where it leaves from relative to the boss, the bullet size, and
// the four legs (dx, dy, frames) of each bullet in the order they are placed.
struct Volley {
    int offsetX, offsetY, w, h;
    int imagePair;  // index into the boss's bullet image pairs
    std::vector<Bullet::Legs> bullets;
};

// The variant with four display states. Before the fight the boss builds
// itself up through its first image set (Normal), untouchable: hero shots fly
// on through it. From the `Transform` flag on it shows its body set
// (Transformed), hits flash it for one frame with the flash set and it goes
// back to its body. The state numbers also pick the image array drawn:
// `images`, `flashImages` (the body set), `flashSet`.
struct FourStates {
    enum State { Normal = 0, Transformed = 1, Flash = 2, Dying = 3 };

    // The build-up shows its next image every `buildUpEvery` frames, opening
    // with the voice; past its last image the phase ends, so the row's
    // transition runs on the next frame.
    int buildUpEvery;
    // An `idle` row advances the body set every `bodyEvery` frames, wrapping to 0.
    int bodyEvery;
};

// A boss's death explosion: a strip of frames, keyed, played step by step.
struct BossExplosion {
    const char* strip;
    Uint8 key[3];
    int frameW, frameH;
    int steps;
    int periodMs;  // per step
};

// The explosion every boss but the first has: sixteen steps of 192 x 192,
// 60 ms each.
inline constexpr BossExplosion largeExplosion = {.strip = "./Images/Explosions/Explosion_192.png",
                                                 .key = {0, 1, 1},
                                                 .frameW = 192,
                                                 .frameH = 192,
                                                 .steps = 16,
                                                 .periodMs = 60};

// What differs between bosses in the shared mechanics.
struct BossConstants {
    int points;
    int hitPoints;
    int bulletCapacity;
    BossExplosion explosion;
    std::string voiceSound;
    bool colourAware;  // only shots of its colour hurt it
    // Removed at once, without explosion or points, when it stood entirely
    // outside the playfield at the start of a frame.
    bool leavesField = false;
};

// The shared boss: entry and fight driven by a phase table, a one-frame hit
// flash, a six-step life gauge, and the death explosion after which it asks
// to be removed. A boss adds its images, its table and its volleys.
class Boss : public Enemy {
public:
    enum DisplayState { Normal = 0, Flash = 1, Dying = 2 };

    Boss(SDL_Surface* screen, Position at, const Body& body, Uint32 startTicks,
         const BossConstants& constants, const std::vector<PhaseRow>& script, int idleImageA, int idleImageB);
    // A boss with four display states.
    Boss(SDL_Surface* screen, Position at, const Body& body, Uint32 startTicks,
         const BossConstants& constants, const std::vector<PhaseRow>& script, const FourStates& four);

    bool update() override;
    int hitTest(const BulletPool& shots) override;
    bool isDying() const override { return displayState == dyingState; }
    bool isImmune() const override;
    BulletPool& getBullets() override { return bullets; }

    int getHitPoints() const { return hitPoints; }
    int getPhase() const { return phase; }
    int getPhaseFrame() const { return phaseFrame; }
    int getImageIndex() const { return imageIndex; }
    int getDisplayState() const { return displayState; }

    // Life gauge for `hitPoints` out of `maxHitPoints`: how many of the six
    // thresholds ceil(max * k / 6), k = 0..5, it still exceeds.
    static int lifeLevelFor(int hitPoints, int maxHitPoints);

protected:
    // One volley of the current `attackMode`.
    virtual void fire() = 0;
    // What a phase does each frame beyond its row (aimed shots, colour
    // changes...), before the move; may add to the move.
    virtual void phaseExtras(const PhaseRow&, int& /*dx*/, int& /*dy*/) {}
    // Runs on a phase's transition frame, after the row's own transition.
    virtual void endExtras(const PhaseRow&) {}
    // The row the current phase runs this frame.
    const PhaseRow& currentRow() const { return rowFor(phase); }
    // What a path adds to the move on `frame`.
    static void stepAlong(const Path& path, int frame, int& dx, int& dy);
    // Places the volley's bullets in free slots; the shot sound plays only when all fit.
    void fireVolley(const Volley& volley);
    // One volley from several guns: the parts are placed in order, and the
    // shot sound plays once, only when every bullet of every part found a slot.
    template <std::size_t N>
    void fireVolley(const Volley (&parts)[N]) {
        fireVolley(parts, static_cast<int>(N));
    }
    void fireVolley(const Volley* parts, int count);
    // For volleys built bullet by bullet (drawn or scripted paths): the first
    // free slot at or after `slot`, or -1 when none is left and the rest of
    // the volley is to be dropped, silently.
    int freeSlot(int slot) const;
    // The shot sound of a volley that was placed in full.
    void playShotSound();
    // Loads an image pair for bullets; returns its index for Volley::imagePair.
    int addBulletImages(const char* pathA, const char* pathB);
    void loadImages(const std::vector<std::string>& normal, const Uint8 normalKey[3],
                    const std::vector<std::string>& flash, const Uint8 flashKey[3]);
    // The three sets of a four-state boss.
    void loadImages(const std::vector<std::string>& buildUp, const Uint8 buildUpKey[3],
                    const std::vector<std::string>& body, const Uint8 bodyKey[3],
                    const std::vector<std::string>& flash, const Uint8 flashKey[3]);

    SDL_Surface* screen;
    int hitPoints;
    int maxHitPoints;
    BulletPool bullets;
    std::vector<OwnedSurface> images;
    std::vector<OwnedSurface> flashImages;  // a four-state boss keeps its body set here
    std::vector<OwnedSurface> flashSet;     // the flash images of a four-state boss
    OwnedSurface explosionStrip;
    int imageIndex = 0;
    int displayState = Normal;
    OwnedChunk explosionSound;
    DeathCycle death;
    OwnedChunk voiceSound;
    OwnedChunk shotSound;
    std::vector<OwnedSurface> bulletImages;  // pairs: A, B
    int phase = 0;
    int phaseFrame = 0;
    int phaseLength;
    int attackMode = 0;
    int sweepCount = 0;

private:
    void runScript();
    void buildUp();
    void animate();
    void endPhase(const PhaseRow& row);
    void enter(int phase);
    const PhaseRow& rowFor(int phase) const;
    bool guardHolds(const PhaseRow& row) const;
    static bool outsideField(SDL_Rect at);

    std::vector<PhaseRow> script;
    std::uint64_t entered = 0;  // a bit per phase run at least once, for `firstLength`
    int idleImageA, idleImageB;
    bool colourAware;
    bool leavesField;
    bool fourStates = false;
    int buildUpEvery = 0, bodyEvery = 0;
    // The states a hit and the end of a flash lead to, by variant.
    int flashState = Flash, restState = Normal, dyingState = Dying;
    // Drawing only: frames since the flash picture was last shown.
    static const int flashGapFrames = 26;  // a third of a second at 13 ms a frame
    int framesSinceFlashShown = flashGapFrames;
};
