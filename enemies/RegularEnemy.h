#pragma once
#include <SDL_mixer.h>

#include <memory>
#include <vector>

#include "shots/Bullet.h"
#include "shots/BulletPool.h"
#include "enemies/DeathCycle.h"
#include "enemies/Enemy.h"
#include "enemies/SpriteSet.h"

// What every regular enemy type shares: the update with its flash, explosion
// and removal rules, and the hit test. A type adds its constants, its
// movement-and-fire step and, where it differs, its damage rule.
class RegularEnemy : public Enemy {
public:
    enum DisplayState { Normal = 0, Flash = 1, Dying = 2 };
    // Where the bullets are stepped relative to the movement step and the drawing.
    enum StepOrder { MoveFirst, BulletsFirst, BulletsLast };

    // What a shot that touches the enemy takes off. Every rule but `Plain`
    // compares the shot's colour with `colour` first (`ShotColour::Any` lets every colour match).
    struct DamageRule {
        enum Kind {
            Plain,              // the shot's damage, whatever its colour
            ColouredOnly,       // a matching shot's damage; any other shot nothing
            OnePerMatchingHit,  // 1 for a matching shot, whatever its damage; any other shot nothing
            MatchingBonus,      // a matching shot's damage + `bonus`; any other shot `otherDamage`
        };
        Kind kind;
        int bonus = 0;
        int otherDamage = 0;
    };
    // `otherDamage` for a type where a mismatched shot still does its own damage.
    static constexpr int ShotDamage = -1;

    struct Constants {
        int points;
        int hitPoints;
        int bulletCapacity;
        int animPeriod;
        int explosionPeriodMs;
        int explosionSteps;
        int explosionFrameW, explosionFrameH;
        StepOrder order;
        DamageRule damage = {DamageRule::Plain, 0, 0};
    };

    // One bullet of a volley: where it leaves from relative to the enemy's
    // top-left corner, its four legs (dx, dy, frames) and its square size.
    struct VolleyBullet {
        int offsetX, offsetY;
        Bullet::Legs legs;
        int size = 8;  // most enemies fire 8 x 8 bullets
    };

    // Borrows its art and sounds from a section of the stage's sprite set.
    RegularEnemy(SDL_Surface* screen, const SpriteSection& sprites, Position at, const Body& body,
                 Uint32 startTicks, const Constants& constants);
    // Loads its own art and sounds, the files of `ownType`, and frees them with itself.
    RegularEnemy(SDL_Surface* screen, SpriteType ownType, Position at, const Body& body, Uint32 startTicks,
                 const Constants& constants);

    bool update() override;
    int hitTest(const BulletPool& shots) override;
    bool isDying() const override { return displayState == Dying; }
    bool isImmune() const override;
    BulletPool& getBullets() override { return bullets; }

    int getHitPoints() const { return hitPoints; }
    DisplayState getDisplayState() const { return displayState; }
    int getImageIndex() const { return imageIndex; }
    int getHeading() const { return heading; }
    int getMoveFrame() const { return moveFrame; }
    int getMoveFrames() const { return moveFrames; }

protected:
    // The type's own movement and volleys, run once per update.
    virtual void moveAndFire() = 0;
    // Hit points a shot takes off; 0 leaves the enemy untouched. By default
    // the type's `DamageRule`.
    virtual int damageFrom(const Bullet& shot, bool colourMatched) const;
    // Whether hitTest looks at colours at all.
    virtual bool usesColour() const { return damage.kind != DamageRule::Plain; }
    // Types that pick `imageIndex` themselves skip the shared animation.
    virtual bool animates() const { return true; }
    // Runs on the killing hit, just before the enemy turns to dying.
    virtual void onDeath() {}

    // Which way an enemy that comes in across an edge of the field moves.
    enum EdgeHeading { Leftward = 0, Rightward = 1, Upward = 2, Downward = 3 };
    // From its starting rectangle: left of the field moves right, right of it
    // moves left, above moves down, below moves up; anything else (the right
    // edge itself, x 501) counts as coming from the right.
    static int headingFromEdge(const SDL_Rect& start);

    // Ends the enemy without explosion or points when it has flown off.
    void leaveField();
    // Puts the volley's bullets into free slots from index 0; the shot sound
    // plays only once the last one is placed, so a volley cut short by full
    // slots is silent.
    void fireVolley(const VolleyBullet* volley, int count);
    template <int N>
    void fireVolley(const VolleyBullet (&volley)[N]) {
        fireVolley(volley, N);
    }

    SDL_Surface* screen;
    int hitPoints;
    BulletPool bullets;
    std::vector<SDL_Surface*> images;
    std::vector<SDL_Surface*> flashImages;
    int imageIndex = 0;
    int animCounter = 0;
    int animPeriod;
    DisplayState displayState = Normal;
    DeathCycle death;
    Mix_Chunk* shotSound;
    SDL_Surface* shotImageA;
    SDL_Surface* shotImageB;
    int heading = 0;
    int moveFrame = 0;
    int moveFrames = 0;

private:
    RegularEnemy(SDL_Surface* screen, std::unique_ptr<SpriteSet> own, SpriteType ownType, Position at,
                 const Body& body,
                 Uint32 startTicks, const Constants& constants);
    void stepBullets();
    void draw();

    StepOrder order;
    DamageRule damage;
    bool bulletsInFlight = false;
    std::unique_ptr<SpriteSet> ownSprites;  // only for a type that loads its own
};
