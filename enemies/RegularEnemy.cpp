/*
 * Runs a regular enemy's frame: the type's moveAndFire and the bullet step in the order its
 * Constants pick, then either drawing or, once the explosion is over, the linger count that
 * decides removal. hitTest finds the touching shot and applies the damage rule. It then turns the
 * enemy to Flash for one drawn frame, or to Dying, which starts the DeathCycle. Art and sounds are
 * borrowed from a SpriteSection, which may belong to a SpriteSet the enemy owns.
 */
#include "enemies/RegularEnemy.h"

#include "shots/Bullet.h"
#include "enemies/SpriteSet.h"
#include "engine/Assets.h"
#include "engine/AudioChannel.h"
#include "engine/Graphics.h"
#include "engine/Playfield.h"
#include "engine/Seam.h"

RegularEnemy::RegularEnemy(SDL_Surface* screen, const SpriteSection& sprites, Position at, const Body& body,
                           Uint32 startTicks, const Constants& constants)
    : Enemy(at, body, startTicks, constants.points), screen(screen),
      hitPoints(constants.hitPoints), bullets(constants.bulletCapacity),
      images(sprites.images.begin(), sprites.images.end()),
      flashImages(sprites.flashImages.begin(), sprites.flashImages.end()), animPeriod(constants.animPeriod),
      death({.image = sprites.explosionStrip,
             .sound = sprites.explosionSound,
             .frameW = constants.explosionFrameW,
             .frameH = constants.explosionFrameH,
             .periodMs = constants.explosionPeriodMs,
             .steps = constants.explosionSteps}),
      shotSound(sprites.shotSound), shotImageA(sprites.shotImageA),
      shotImageB(sprites.shotImageB), order(constants.order), damage(constants.damage) {}

RegularEnemy::RegularEnemy(SDL_Surface* screen, SpriteType ownType, Position at, const Body& body,
                           Uint32 startTicks, const Constants& constants)
    : RegularEnemy(screen, std::make_unique<SpriteSet>(std::vector<SpriteType>{ownType}), ownType, at, body,
                   startTicks, constants) {}

RegularEnemy::RegularEnemy(SDL_Surface* screen, std::unique_ptr<SpriteSet> own, SpriteType ownType, Position at,
                           const Body& body, Uint32 startTicks, const Constants& constants)
    : RegularEnemy(screen, own->section(ownType), at, body, startTicks, constants) {
    // own is moved in only after the delegated constructor has taken its pointers from own's
    // section, and holding it here keeps those surfaces alive as long as the enemy.
    ownSprites = std::move(own);
}

int RegularEnemy::headingFromEdge(const SDL_Rect& start) {
    // The tests run in this order, so a start that is both left of the field and above it counts
    // as moving rightward.
    if (start.x < Playfield::left) return Rightward;
    if (start.x >= Playfield::right) return Leftward;
    if (start.y <= Playfield::top) return Downward;
    if (start.y >= Playfield::bottom - 1) return Upward;
    return Leftward;
}

void RegularEnemy::leaveField() {
    // The next lingerEnds call returns true, so with no bullets in flight the next update removes
    // the enemy.
    death.skip();
    displayState = Dying;
}

void RegularEnemy::fireVolley(const VolleyBullet* volley, int count) {
    int slot = 0;
    for (int i = 0; i < count; ++i) {
        slot = bullets.freeSlot(slot);
        if (slot < 0) return;  // out of slots: the rest is dropped, silently
        const VolleyBullet& bullet = volley[i];
        // An enemy at (100, 50) firing with offset (10, 20) and size 8 gives a bullet rectangle at
        // (110, 70), 8 by 8.
        SDL_Rect from = makeRect(rect.x + bullet.offsetX, rect.y + bullet.offsetY, bullet.size, bullet.size);
        bullets.place(slot, Bullet(screen, shotImageA, shotImageB, from, bullet.legs));
    }
    playSound(AudioChannel::enemyVolley, shotSound);
}

void RegularEnemy::stepBullets() {
    // For BulletsLast the flag is read from anyInFlight before moving instead, because its bullets
    // are stepped only after the removal check.
    if (bullets.stepAll() && order != BulletsLast) bulletsInFlight = true;
}

bool RegularEnemy::update() {
    bool stays = true;
    bulletsInFlight = false;
    switch (order) {
    case MoveFirst:
        moveAndFire();
        stepBullets();
        break;
    case BulletsFirst:
        stepBullets();
        moveAndFire();
        break;
    case BulletsLast:
        bulletsInFlight = bullets.anyInFlight();
        moveAndFire();
        break;
    }

    // While the strip still has steps, draw() shows them; after that nothing is drawn and each
    // frame counts toward the linger.
    if (displayState == Dying && !death.exploding()) {
        // Only on exactly the 36th frame: bullets still in flight then keep the
        // enemy, inert and unseen, until its movement takes it off the field.
        if (death.lingerEnds() && !bulletsInFlight) stays = false;
    } else {
        draw();
    }

    if (order == BulletsLast) stepBullets();
    return stays;
}

void RegularEnemy::draw() {
    if (displayState == Dying) {
        death.drawStep(screen, rect);
        return;
    }

    // Flash shows the flash image at the current index for exactly one drawn frame, then returns
    // to Normal.
    const std::vector<SDL_Surface*>& set = displayState == Flash ? flashImages : images;
    blitAt(set[imageIndex], screen, rect);
    if (displayState == Flash) displayState = Normal;
    if (!animates()) return;
    // With animPeriod 3 the first image shows for 4 draws and every later one for 3, because the
    // counter is compared before it is raised.
    if (animCounter == animPeriod) {
        ++imageIndex;
        animCounter = 0;
    }
    ++animCounter;
    if (imageIndex >= static_cast<int>(images.size())) imageIndex = 0;
}

int RegularEnemy::damageFrom(const Bullet& shot, bool colourMatched) const {
    switch (damage.kind) {
    case DamageRule::Plain:
        return shot.getDamage();
    case DamageRule::ColouredOnly:
        return colourMatched ? shot.getDamage() : 0;
    case DamageRule::OnePerMatchingHit:
        return colourMatched ? 1 : 0;
    case DamageRule::MatchingBonus:
        if (colourMatched) return shot.getDamage() + damage.bonus;
        // With shot damage 2 and bonus 3, a matching shot takes 5; a mismatched one takes 2 when
        // otherDamage is ShotDamage, and otherwise takes otherDamage itself.
        return damage.otherDamage == ShotDamage ? shot.getDamage() : damage.otherDamage;
    }
    return shot.getDamage();
}

bool RegularEnemy::isImmune() const {
    // Only the rules that give nothing to a mismatched shot; no shot matches `None`.
    const bool matchOrNothing = damage.kind == DamageRule::ColouredOnly || damage.kind == DamageRule::OnePerMatchingHit;
    return displayState != Dying && colour == ShotColour::None && matchOrNothing;
}

int RegularEnemy::hitTest(const BulletPool& shots) {
    if (displayState == Dying) return -1;
    // This starts at true because findColouredBulletHit only ever clears it, and without colours
    // every hit counts as matching.
    bool matched = true;
    int index = usesColour() ? findColouredBulletHit(shots, matched) : findBulletHit(shots);
    if (index == -1) return -1;
    int damage = damageFrom(*shots.at(index), matched);
    // This is set for every touching shot, and the index is returned below even when the hit did
    // nothing.
    lastHitHarmless = damage <= 0;
    if (damage > 0) {
        hitPoints -= damage;
        // With 3 hit points and two hits of 2, the first hit leaves 1 and flashes; the second
        // reaches -1 and starts dying.
        if (hitPoints < 1) {
            onDeath();
            displayState = Dying;
            death.begin();
        } else {
            displayState = Flash;
        }
    }
    return index;
}
