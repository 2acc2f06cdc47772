#pragma once
#include <SDL_mixer.h>

#include <vector>

#include "enemies/Enemy.h"

struct SpriteSection;

// What every regular enemy type shares: the update with its flash, explosion
// and removal rules, and the hit test. A type adds its constants, its
// movement-and-fire step and, where it differs, its damage rule.
class RegularEnemy : public Enemy {
public:
    enum DisplayState { Normal = 0, Flash = 1, Dying = 2 };
    // Where the bullets are stepped relative to the movement step and the drawing.
    enum StepOrder { MoveFirst, BulletsFirst, BulletsLast };

    struct Constants {
        int points;
        int hitPoints;
        int bulletCapacity;
        int animPeriod;
        int explosionPeriodMs;
        int explosionSteps;
        int explosionFrameW, explosionFrameH;
        StepOrder order;
    };

    RegularEnemy(SDL_Surface* screen, const SpriteSection& sprites, SDL_Rect rect, int marginX,
                 int marginY, Uint32 startTicks, const Constants& constants);
    ~RegularEnemy() override;

    bool update() override;
    int hitTest(Bullet** shots, int capacity) override;
    bool isDying() const override { return displayState == Dying; }
    Bullet** getBullets() override { return bullets; }
    int getBulletCapacity() const override { return bulletCapacity; }

    int getHitPoints() const { return hitPoints; }
    int getDisplayState() const { return displayState; }
    int getImageIndex() const { return imageIndex; }

protected:
    // The type's own movement and volleys, run once per update.
    virtual void moveAndFire() = 0;
    // Hit points a shot takes off; 0 leaves the enemy untouched.
    virtual int damageFrom(const Bullet& shot, bool colourMatched) const;
    // Whether hitTest looks at colours at all.
    virtual bool usesColour() const { return false; }
    // Types that pick `imageIndex` themselves skip the shared animation.
    virtual bool animates() const { return true; }
    virtual void onDeath() {}

    // Ends the enemy without explosion or points when it has flown off.
    void leaveField();
    // Puts a bullet into the first free slot; false when every slot is taken.
    bool addBullet(Bullet* bullet);

    SDL_Surface* screen;
    int hitPoints;
    int bulletCapacity;
    Bullet** bullets;
    std::vector<SDL_Surface*> images;
    std::vector<SDL_Surface*> flashImages;
    SDL_Surface* explosionStrip;
    int imageIndex = 0;
    int animCounter = 0;
    int animPeriod;
    int displayState = Normal;
    int explosionPeriodMs;
    int explosionStep = 0;
    int explosionSteps;
    Uint32 lastStepTicks = 0;
    Mix_Chunk* explosionSound;
    Mix_Chunk* shotSound;
    int explosionFrameW, explosionFrameH;
    SDL_Surface* shotImageA;
    SDL_Surface* shotImageB;
    bool justDied = false;
    int afterExplosionFrames = 0;
    int heading = 0;
    int moveFrame = 0;
    int moveFrames = 0;

private:
    void stepBullets();
    void draw();

    StepOrder order;
    bool bulletsInFlight = false;
};
