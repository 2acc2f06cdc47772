/*
 * Moves, animates and draws single bullets, and supplies the shared hit and bounds tests. A path
 * bullet walks its four legs. A scripted bullet sets its own speeds and timer from its kind on its
 * first move, while vx and vy still hold the sentinel 99, and then moves each frame by its kind's
 * rule. Several kinds place it on a circle whose radius and angle are set by setOrbit.
 */
#include "shots/Bullet.h"

#include <cmath>
#include <cstdlib>

#include "engine/Graphics.h"
#include "engine/Playfield.h"
#include "engine/Random.h"

namespace {

const double pi = 3.141592654;
const int notInitialised = 99;

int centreOf(int start, int size) { return start + size / 2; }

// Away from zero, then into -3..3.
int roundedStep(double quotient) {
    // Examples: 2.2 gives 3, -0.4 gives -1, 0 stays 0, and 7.5 is clamped to 3.
    int whole = static_cast<int>(quotient > 0 ? std::ceil(quotient) : std::floor(quotient));
    if (whole > 3) return 3;
    if (whole < -3) return -3;
    return whole;
}

}  // namespace

// Example: a at {0,0,10,10} has its centre at (5,5), and b at {20,0,8,8} has its centre at (24,4).
// dx is -19, so the two touch with reachX 20 but not with 19.
bool centresWithin(const SDL_Rect& a, const SDL_Rect& b, int reachX, int reachY) {
    int dx = centreOf(a.x, a.w) - centreOf(b.x, b.w);
    int dy = centreOf(a.y, a.h) - centreOf(b.y, b.h);
    return std::abs(dx) < reachX && std::abs(dy) < reachY;
}

bool bulletTouches(const SDL_Rect& bullet, const SDL_Rect& target, int marginX, int marginY) {
    // Example: an 8 by 8 bullet with margins 2 and 3 reaches 6 across and 7 down.
    return centresWithin(bullet, target, bullet.w / 2 + marginX, bullet.h / 2 + marginY);
}

bool inPlayfield(const SDL_Rect& rect) {
    // True while any part of the rectangle overlaps the band, edges included.
    return rect.x + rect.w >= Playfield::left && rect.x <= Playfield::right && rect.y <= Playfield::bottom &&
           rect.y + rect.h >= Playfield::top;
}

Bullet::Bullet(SDL_Surface* screen, SDL_Surface* imageA, SDL_Surface* imageB, SDL_Rect rect, const Legs& path)
    : screen(screen), imageA(imageA), imageB(imageB), rect(rect),
      legs{path.first, path.second, path.third, path.fourth} {}

Bullet::Bullet(SDL_Surface* screen, SDL_Surface* imageA, SDL_Surface* imageB, SDL_Rect rect, BulletKind kind)
    : screen(screen), imageA(imageA), imageB(imageB), rect(rect), animCounter(-1), vx(notInitialised),
      vy(notInitialised), scripted(true), kind(kind), timer(notInitialised), stepCount(1) {}

void Bullet::setTarget(int x, int y) {
    targetX = x;
    targetY = y;
}

void Bullet::setOrbit(int cx, int cy, int r, int a, int aStep, int rStep) {
    centreX = cx;
    centreY = cy;
    radius = r;
    angle = a;
    angleStep = aStep;
    radiusStep = rStep;
}

void Bullet::aimAt(int x, int y) {
    targetX = x;
    targetY = y;
    double d = x - rect.x;
    double e = y - rect.y;
    // A zero distance becomes 1, so neither division is by zero.
    if (d == 0) d = 1;
    if (e == 0) e = 1;
    // Each axis gets its distance divided by the other axis's distance, rounded away from zero.
    // Example: from (100, 50) toward (130, 60), d is 30 and e is 10, so vx is 3 and vy is 1. The
    // timer of 50 holds the bullet for 51 frames before it flies.
    vx = roundedStep(d / std::fabs(e));
    vy = roundedStep(e / std::fabs(d));
    timer = 50;
}

bool Bullet::step() {
    move();
    ++animCounter;
    // Counter values 4 to 8 show imageB and the rest show imageA. A scripted bullet starts at -1,
    // so its first frame shows value 0.
    SDL_Surface* image = animCounter >= 4 && animCounter <= 8 ? imageB : imageA;
    if (animCounter > 8) animCounter = 0;
    blitAt(image, screen, rect);
    // The bullet is drawn before the bounds test, so it is still seen on the frame it leaves. The
    // kinds in usesWideField are kept until they pass -100..740 across or -100..580 down.
    if (usesWideField())
        return !(rect.x + rect.w < -100 || rect.x > 740 || rect.y > 580 || rect.y + rect.h < -100);
    return inPlayfield(rect);
}

bool Bullet::usesWideField() const {
    return scripted && (kind == BulletKind::Spiral || kind == BulletKind::Ray || kind == BulletKind::SecondRay ||
                        kind == BulletKind::BreathingSpiral || kind == BulletKind::OutAndBack);
}

void Bullet::move() {
    if (scripted) {
        moveScripted();
        return;
    }
    Leg& current = legs[leg];
    rect.x += current.dx;
    rect.y += current.dy;
    // The fourth leg lasts for ever; a leg made with 0 frames never reaches 0 again.
    if (leg < 3 && --current.frames == 0) ++leg;
}

void Bullet::placeOnOrbit() {
    // The angle is in degrees, and the position is truncated to a whole pixel.
    rect.x = static_cast<Sint16>(static_cast<int>(radius * std::cos(angle * pi / 180) + centreX));
    rect.y = static_cast<Sint16>(static_cast<int>(radius * std::sin(angle * pi / 180) + centreY));
}

void Bullet::advanceAngle() {
    // Example: 355 plus 10 wraps to 5. Exactly 360 wraps to 0 and is then set back to 360.
    angle += angleStep;
    if (angle >= 360) angle -= 360;
    if (angle <= 0) angle = 360;
}

void Bullet::moveScripted() {
    // vx and vy both at 99 mark a bullet that is not yet set up. Aimed is left out because aimAt
    // sets its speeds.
    bool fresh = vx == notInitialised && vy == notInitialised && kind != BulletKind::Aimed;
    if (fresh) {
        stepCount = 0;
        switch (kind) {
        case BulletKind::Zigzag: vx = 2; vy = 1; timer = 10; break;
        case BulletKind::DriftLeft:
        case BulletKind::DriftRight: vx = 0; vy = 0; timer = 40; break;
        case BulletKind::DelayedDiagonal:
            timer = 180;
            vx = rect.x < targetX ? 3 : -3;
            vy = rect.y < targetY ? 3 : -3;
            break;
        case BulletKind::Spiral:
        case BulletKind::Ray:
        case BulletKind::SecondRay: timer = 180; vx = 0; vy = 0; break;
        case BulletKind::RayThenFall: timer = 90; vx = 0; vy = 2; break;
        case BulletKind::BreathingSpiral:
            // These randomBelow draws happen on the bullet's first move, so they fall among the
            // game's other draws at that frame.
            timer = randomBelow(11);
            vx = 3 - randomBelow(7);
            vy = randomBelow(3) + 2;
            break;
        case BulletKind::OutAndBack: timer = angleStep; vx = 0; vy = 0; break;
        case BulletKind::Aimed: break;  // excluded above: aimAt gives it its steps
        }
    }

    switch (kind) {
    // Example: vx is 2 for 10 frames, then -2 for 10, while the bullet falls 1 pixel a frame
    // throughout.
    case BulletKind::Zigzag:
        if (timer == 0) {
            vx = -vx;
            vy = 1;
            timer = 10;
        }
        --timer;
        rect.x += vx;
        rect.y += vy;
        break;
    case BulletKind::DriftLeft:
    case BulletKind::DriftRight:
        if (timer <= 0) {
            // stepCount starts at 0, so once the 40 hover frames are over, the successive
            // additions are 0, 1, 2 and so on. A DriftLeft bullet thus flies at 0, -1, -3, -6
            // across while falling 2 a frame.
            vx += kind == BulletKind::DriftLeft ? -stepCount : stepCount;
            vy = 2;
            timer = kind == BulletKind::DriftLeft ? randomBelow(20) + 70 : randomBelow(15) + 60;
            ++stepCount;
        }
        --timer;
        rect.x += vx;
        rect.y += vy;
        break;
    case BulletKind::DelayedDiagonal:
    case BulletKind::Aimed:
        // The timer counts down to -1 before the bullet moves, so a timer of 180 holds it for 181
        // frames.
        if (timer < 0) {
            rect.x += vx;
            rect.y += vy;
        } else {
            --timer;
        }
        break;
    case BulletKind::Spiral:
        placeOnOrbit();
        radius += radiusStep;
        advanceAngle();
        break;
    case BulletKind::Ray:
    case BulletKind::SecondRay:
        placeOnOrbit();
        radius += radiusStep;
        break;
    case BulletKind::RayThenFall:
        // The bullet orbits outward for 91 frames while the timer runs down from 90, then falls
        // straight at vy.
        if (timer < 0) {
            rect.y += vy;
        } else {
            placeOnOrbit();
            radius += radiusStep;
            --timer;
        }
        break;
    case BulletKind::BreathingSpiral:
        // The timer rises from its random start. The bullet moves out until the timer reaches 30,
        // in for the 11 frames at 30..40, out again through 41..60, and at 61 it leaves in a
        // straight line at vx, vy while the timer stops.
        if (timer >= 30 && timer <= 40) {
            placeOnOrbit();
            radius -= radiusStep;
            ++timer;
        } else if (timer > 60) {
            rect.x += vx;
            rect.y += vy;
        } else {
            placeOnOrbit();
            radius += radiusStep;
            ++timer;
        }
        advanceAngle();
        break;
    case BulletKind::OutAndBack:
        placeOnOrbit();
        // The timer starts at angleStep, and the angle never changes. Example with 40: the bullet
        // moves out for 20 frames while the timer is above 20, then in for 20 as it falls to 0,
        // then in for ever. Each frame's position uses the radius from before that frame's change.
        if (angleStep / 2 < timer) {
            radius += radiusStep;
            --timer;
        } else if (timer <= 0) {
            radius -= radiusStep;
        } else {
            radius -= radiusStep;
            --timer;
        }
        break;
    }
}
