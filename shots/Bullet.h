#pragma once
#include <SDL.h>

#include "shots/BulletKind.h"
#include "shots/ShotColour.h"

// The one collision rule of the game: two things touch when their centres
// (x + w / 2, y + h / 2, integer halves) are closer than `reachX` across and
// `reachY` down, both strictly.
bool centresWithin(const SDL_Rect& a, const SDL_Rect& b, int reachX, int reachY);

// A bullet against something with hit margins: reach is the bullet's half-size plus the margins.
bool bulletTouches(const SDL_Rect& bullet, const SDL_Rect& target, int marginX, int marginY);

// True while a rectangle is still inside the playfield band.
bool inPlayfield(const SDL_Rect& rect);

// One projectile. A path bullet follows four legs (dx, dy per frame for a
// number of frames; the fourth leg lasts for ever); a scripted bullet moves
// by one of eleven kinds. Either alternates between two images it does not own.
class Bullet {
public:
    // A step of (dx, dy) each frame, held for `frames` frames.
    struct Leg {
        int dx = 0, dy = 0, frames = 0;
    };
    // A path bullet's four legs in the order it flies them; the fourth lasts for ever.
    struct Legs {
        Leg first, second, third, fourth;
        // The same leg four times: a straight flight.
        static Legs alike(Leg leg) { return {leg, leg, leg, leg}; }
    };

    // What a free slot of a `BulletPool` holds until a shooter places a bullet there.
    Bullet() = default;
    Bullet(SDL_Surface* screen, SDL_Surface* imageA, SDL_Surface* imageB, SDL_Rect rect, const Legs& legs);
    Bullet(SDL_Surface* screen, SDL_Surface* imageA, SDL_Surface* imageB, SDL_Rect rect, BulletKind kind);

    // Moves, animates and draws the bullet; false once it has left play.
    bool step();

    SDL_Rect getRect() const { return rect; }
    ShotColour getColour() const { return colour; }
    void setColour(ShotColour value) { colour = value; }
    int getDamage() const { return damage; }
    void setDamage(int value) { damage = value; }
    void setTarget(int x, int y);
    void setOrbit(int centreX, int centreY, int radius, int angle, int angleStep, int radiusStep);
    void aimAt(int x, int y);

    // Read by tests and by shooters that steer their bullets.
    int getLeg() const { return leg; }
    int getVx() const { return vx; }
    int getVy() const { return vy; }
    int getAngle() const { return angle; }
    int getTimer() const { return timer; }

private:
    void move();
    void moveScripted();
    void placeOnOrbit();
    void advanceAngle();
    bool usesWideField() const;

    SDL_Surface* screen = nullptr;
    SDL_Surface* imageA = nullptr;
    SDL_Surface* imageB = nullptr;
    SDL_Rect rect = {};
    Leg legs[4] = {};
    int leg = 0;
    int animCounter = 0;
    ShotColour colour = ShotColour::WeaponA;
    int vx = 0, vy = 0;
    bool scripted = false;
    BulletKind kind = BulletKind::Zigzag;
    int timer = 0;
    int stepCount = 0;
    int targetX = 0, targetY = 0;
    int centreX = 0, centreY = 0;
    int radius = 0;
    int angle = 0;
    int angleStep = 0;
    int radiusStep = 0;
    int damage = 1;
};
