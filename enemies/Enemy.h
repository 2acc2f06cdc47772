#pragma once
#include <SDL.h>

#include "shots/ShotColour.h"

class BulletPool;

// Where an enemy starts: the top-left corner of its rectangle.
struct Position {
    int x, y;
};

// What a type says of its own shape: its size, and the half-extents the
// collision rule uses instead of half the size.
struct Body {
    int w, h;
    int marginX, marginY;
};

// Frames an enemy or boss lingers after its explosion before it may be removed.
inline constexpr int lingerFrames = 35;

// Everything a stage holds in its enemy slots, regular enemies and bosses alike.
class Enemy {
public:
    Enemy(SDL_Rect rect, int marginX, int marginY, Uint32 startTicks, int points);
    Enemy(Position at, const Body& body, Uint32 startTicks, int points);
    virtual ~Enemy() = default;
    Enemy(const Enemy&) = delete;
    Enemy& operator=(const Enemy&) = delete;

    // One frame: move, fire, step the bullets and draw; false when finished.
    virtual bool update() = 0;
    // Tests the hero's shots, applies damage; the index of the shot that hit, or -1.
    virtual int hitTest(const BulletPool& shots) = 0;
    virtual bool isDying() const = 0;
    virtual BulletPool& getBullets() = 0;
    // Whether no hero shot could hurt it now, whatever the weapon.
    virtual bool isImmune() const { return false; }

    void setPosition(int x, int y);
    void moveBy(int dx, int dy);
    SDL_Rect getRect() const { return rect; }
    int getMarginX() const { return marginX; }
    int getMarginY() const { return marginY; }
    void setSize(int w, int h);
    void setMargins(int x, int y);
    bool hasStarted(Uint32 now) const { return now >= startTicks; }
    Uint32 getStartTicks() const { return startTicks; }
    // A practice that starts at the boss brings the whole schedule forward.
    void startEarlier(Uint32 ms) { startTicks -= ms; }
    int getPoints() const { return points; }
    int getLifeLevel() const { return lifeLevel; }
    void setLifeLevel(int level) { lifeLevel = level; }
    bool isEngaged() const { return engaged; }
    void setEngaged() { engaged = true; }
    bool isDefeated() const { return defeated; }
    ShotColour getColour() const { return colour; }
    void setColour(ShotColour value) { colour = value; }
    void setHeroPosition(int x, int y);
    bool getCue() const { return cue; }
    // Whether the shot `hitTest` last returned did no harm.
    bool wasLastHitHarmless() const { return lastHitHarmless; }

    // The first shot in slot order that touches this enemy, or -1.
    int findBulletHit(const BulletPool& bullets) const;
    // As above; also clears `matches` when that shot's colour cannot hurt this enemy.
    int findColouredBulletHit(const BulletPool& bullets, bool& matches) const;

protected:
    SDL_Rect rect;
    int marginX, marginY;
    Uint32 startTicks;
    int points;
    int lifeLevel = 6;
    bool engaged = false;
    ShotColour colour = ShotColour::Any;
    int heroX = 0, heroY = 0;
    bool defeated = false;
    bool cue = false;
    bool lastHitHarmless = false;
};
