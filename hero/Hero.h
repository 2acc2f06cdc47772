/*
 * The player's ship as the stages see it. Each frame they pass held input to move and fire,
 * advance it with update, and test it with checkContact against an enemy rectangle with margins
 * and with checkBullets against a bullet pool. Its own shots live in a BulletPool that callers can
 * reach and trim. The getters expose lives, rectangle, state, pose, lean counter and remaining
 * power frames for drawing and for the HUD.
 */
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include "shots/BulletPool.h"
#include "engine/Input.h"
#include "engine/Owned.h"

// The player's ship: steering, its three weapons and their shots, grazes
// and hits, and the explode / re-enter / recover life cycle.
class Hero {
public:
    // Stored in a plain int field and returned as an int by getState, so callers compare against
    // these numbers; any value but Normal makes isHit true.
    enum State { Normal = 0, Exploding = 1, Recovering = 2, Reentering = 3 };
    // Five poses, matching the five rows of the pose and hit image tables below, so their order
    // must stay in step with those tables.
    enum Pose { Stand = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

    // What a stage starts the ship with.
    struct Setup {
        SDL_Rect start;
        int lives;
        int shotCapacity;
        int explosionPeriodMs;  // per step of its explosion strip
        int explosionSteps;
        int explosionFrameW, explosionFrameH;
    };

    // How long a graze powers the next volleys.
    static constexpr int grazeFrames = 20;

    Hero(SDL_Surface* screen, const Setup& setup);

    void move(const HeldInput& input);
    void fire(const HeldInput& input);
    void update();
    void checkContact(SDL_Rect enemy, int enemyMarginX, int enemyMarginY);
    void checkBullets(const BulletPool& bullets);

    // The non-const overload lets callers change the pool in place, for example to drop shots that
    // have hit something.
    BulletPool& getShots() { return shots; }
    const BulletPool& getShots() const { return shots; }
    void removeShot(int index) { shots.remove(index); }
    int getLives() const { return lives; }
    SDL_Rect getRect() const { return rect; }
    // Exploding, Recovering and Reentering all count as hit, not only the explosion itself.
    bool isHit() const { return state != Normal; }
    void holdInvulnerable();
    void resetPose() { pose = Stand; }

    int getState() const { return state; }
    int getPose() const { return pose; }
    int getLeanCounter() const { return leanCounter; }
    int getPowerFrames() const { return powerFrames; }
    bool isFiring() const { return firing; }

private:
    void animate();
    // Takes either five-by-two table, which is why the pose and hit tables share that shape.
    SDL_Surface* poseImage(const OwnedSurface set[5][2]) const;
    void explode();

    SDL_Surface* screen;
    SDL_Rect rect;
    int marginX = 1, marginY = 1;
    int lives;
    BulletPool shots;
    OwnedSurface poseImages[5][2];
    OwnedSurface hitImages[5][2];
    OwnedSurface explosionStrip;
    int animFrame = 0;
    int animCounter = 0;
    int leanCounter = 0;
    int state = Normal;
    int pose = Stand;
    int explosionPeriodMs;
    int explosionStep = 0;
    int explosionSteps;
    Uint32 lastStepTicks = 0;
    OwnedChunk explosionUpSound;
    OwnedChunk shotSounds[3];
    OwnedChunk grazeSound;
    int explosionFrameW, explosionFrameH;
    OwnedSurface shotImages[4];
    OwnedSurface poweredShotImages[4];
    bool firing = false;
    Uint32 lastVolleyTicks = 0;
    bool hitSoundPending = false;
    int recoverCounter = 0;
    int powerFrames = 0;
};
