// The regular enemies of stages 5 to 7: the ones no weapon or only a late
// colour can hurt, their paths and image cycles, their volleys, and the
// jellyfish that bursts into bullets and waits for them out of the field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shots/Bullet.h"
#include "enemies/DarkAlien.h"
#include "enemies/DarkAvionDuo.h"
#include "enemies/DarkBloc.h"
#include "enemies/DarkFleche.h"
#include "enemies/DarkMetroid.h"
#include "enemies/DarkSoldat.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "engine/VirtualSeam.h"
#include "EnemyFixture.h"
#include "EnemyProbe.h"
#include "TestSupport.h"

namespace {

using enum Kind;

using StageFiveToSevenEnemies = EnemyFixture;

// The first seed for which `accept` holds after seeding.
template <typename Accept>
unsigned findSeed(Accept accept) {
    for (unsigned seed = 1; seed < 100000; ++seed) {
        seedRandom(seed);
        if (accept()) return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

std::map<std::string, std::string> manifestKeys() {
    std::map<std::string, std::string> keys;
    std::ifstream in(runDirectory() + "/assets.manifest");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string path, format, width, height, key;
        std::getline(fields, path, '\t');
        fields >> format >> width >> height >> key;
        keys[path] = key;
    }
    return keys;
}

TEST_F(StageFiveToSevenEnemies, EachTypeNamesArtThatExistsWithItsColourKey) {
    const SpriteType sections[] = {DarkAlien::files,   DarkFleche::files,   DarkBloc::files,
                                   DarkMetroid::files, DarkAvionDuo::files, DarkSoldat::files};
    const int imageCounts[] = {8, 6, 2, 2, 2, 2};
    const auto keys = manifestKeys();
    ASSERT_FALSE(keys.empty());
    auto expectKeyed = [&](const SpriteSectionFiles::Keyed& file) {
        ASSERT_EQ(file.path.rfind("./", 0), 0u) << file.path;
        auto found = keys.find(file.path.substr(2));
        ASSERT_NE(found, keys.end()) << file.path;
        std::ostringstream key;
        key << int(file.r) << ',' << int(file.g) << ',' << int(file.b);
        EXPECT_EQ(found->second, key.str()) << file.path;
    };
    const Kind order[] = {Alien, Fleche, Bloc, Metroid, AvionDuo, Soldat};
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(kindName(order[type]));
        const SpriteSectionFiles files = sections[type]();
        EXPECT_EQ(files.images.size(), static_cast<size_t>(imageCounts[type]));
        EXPECT_EQ(files.flashImages.size(), files.images.size());
        for (const auto& image : files.images) expectKeyed(image);
        for (const auto& image : files.flashImages) expectKeyed(image);
        expectKeyed(files.explosionStrip);
        EXPECT_EQ(keys.count(files.shotImageA.substr(2)), 1u) << files.shotImageA;
        EXPECT_EQ(keys.count(files.shotImageB.substr(2)), 1u) << files.shotImageB;
        EXPECT_EQ(keys.count(files.explosionSound), 1u) << files.explosionSound;
        EXPECT_EQ(keys.count(files.shotSound), 1u) << files.shotSound;
    }
}

// Every type reads its own section of its stage's sprite set, found by type:
// a set that lists stage 5's types the other way round serves them as well.
TEST_F(StageFiveToSevenEnemies, EachTypeDrawsItselfFromItsOwnSection) {
    struct Case {
        Kind type;
        const SpriteSet* sprites;
        SpriteType section;
    };
    const SpriteSet* stage5 = kinds->sprites(5).get();
    const SpriteSet* stage6 = kinds->sprites(6).get();
    const SpriteSet* stage7 = kinds->sprites(7).get();
    const Case cases[] = {{Alien, stage5, DarkAlien::files},      {Fleche, stage5, DarkFleche::files},
                          {Bloc, stage5, DarkBloc::files},        {Metroid, stage6, DarkMetroid::files},
                          {AvionDuo, stage7, DarkAvionDuo::files}, {Soldat, stage7, DarkSoldat::files}};
    auto check = [&](const Case& c) {
        SCOPED_TRACE(kindName(c.type));
        auto enemy = make(c.type, 250, 200);
        SDL_FillRect(screen, nullptr, 0);
        frame(*enemy);
        // Drawn where it stood after its move, with the image it shows.
        const SDL_Rect at = enemy->getRect();
        EXPECT_TRUE(drawnAt(screen, c.sprites->section(c.section).images[enemy->getImageIndex()], at.x, at.y));
    };
    for (const Case& c : cases) check(c);
    auto& reversed = kinds->sprites(5);
    reversed = std::make_unique<SpriteSet>(std::vector<SpriteType>{DarkBloc::files, DarkFleche::files, DarkAlien::files});
    for (int i = 0; i < 3; ++i) check({cases[i].type, reversed.get(), cases[i].section});
}

// A type its stage's set does not hold is a fault in the stage, caught before any drawing.
TEST_F(StageFiveToSevenEnemies, ATypeMissingFromTheSetStopsTheGame) {
    const SpriteSet& stage6 = *kinds->sprites(6);
    EXPECT_DEATH({ DarkBloc bloc(screen, stage6, Position{250, 200}, 0); }, "missing from its stage.s sprite set");
}

TEST_F(StageFiveToSevenEnemies, EachTypeTakesDamageByItsColourRule) {
    struct Case {
        Kind type;
        ShotColour shotColour;
        int shotDamage, taken;
    };
    // Weapons A, B, C fire with damage 1 (powered 3, 2, 4).
    // Stage 5's `None` matches no weapon.
    using enum ShotColour;
    const Case cases[] = {
        {Alien, WeaponA, 3, 0},    {Alien, WeaponC, 4, 0},  // until it turns red
        {Bloc, WeaponA, 1, 0},     {Bloc, WeaponB, 2, 0},     {Bloc, WeaponC, 4, 0},
        {Fleche, WeaponA, 1, 1},   {Fleche, WeaponA, 3, 1},   {Fleche, WeaponB, 2, 1}, {Fleche, WeaponC, 4, 1},
        {AvionDuo, WeaponA, 3, 3}, {AvionDuo, WeaponC, 1, 1},
        {Soldat, WeaponB, 2, 2},   {Soldat, WeaponC, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << kindName(c.type) << " shot colour " << static_cast<int>(c.shotColour)
                                          << " damage " << c.shotDamage);
        auto enemy = make(c.type);
        const int before = enemy->getHitPoints();
        shotAt(enemy->getRect(), c.shotDamage, c.shotColour);
        EXPECT_EQ(enemy->hitTest(shots), 0);  // used up on contact, whether it hurt or not
        EXPECT_EQ(before - enemy->getHitPoints(), c.taken);
        EXPECT_EQ(enemy->getDisplayState(), c.taken ? RegularEnemy::Flash : RegularEnemy::Normal);
    }
}

TEST_F(StageFiveToSevenEnemies, NoShotCanDestroyABlocOrMakeItFlash) {
    auto bloc = make(Bloc);
    for (int f = 0; f < 60; ++f) {
        for (ShotColour colour : weaponColours) {
            shotAt(bloc->getRect(), 100, colour);
            ASSERT_EQ(bloc->hitTest(shots), 0) << "frame " << f;  // the shot vanishes on it
            ASSERT_EQ(bloc->getDisplayState(), RegularEnemy::Normal) << "frame " << f;
        }
        ASSERT_TRUE(frame(*bloc));
    }
    EXPECT_EQ(bloc->getHitPoints(), 10);
}

TEST_F(StageFiveToSevenEnemies, FlecheTakesSixtyHitsWhateverTheWeapon) {
    struct Case {
        ShotColour colour;
        int damage;
    };
    using enum ShotColour;
    const Case cases[] = {{WeaponA, 1}, {WeaponA, 3}, {WeaponB, 2}, {WeaponC, 4}, {WeaponC, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "colour " << static_cast<int>(c.colour) << " damage " << c.damage);
        auto fleche = make(Fleche);
        shotAt(fleche->getRect(), c.damage, c.colour);
        for (int i = 0; i < 59; ++i) {
            ASSERT_EQ(fleche->hitTest(shots), 0);
            ASSERT_EQ(fleche->getDisplayState(), RegularEnemy::Flash);
        }
        EXPECT_EQ(fleche->getHitPoints(), 1);
        EXPECT_EQ(fleche->hitTest(shots), 0);
        EXPECT_TRUE(fleche->isDying());
        EXPECT_EQ(fleche->hitTest(shots), -1);
    }
}

// Aliens and soldiers take their heading from where they start; x 501 (where
// stage 5 puts its right-hand aliens) and any start inside the field count as
// coming from the right.
TEST_F(StageFiveToSevenEnemies, AlienAndSoldatHeadAwayFromTheEdgeTheyStartOn) {
    struct Case {
        int x, y, heading;
    };
    const Case cases[] = {
        {64, 100, 1},  {137, 100, 1},  {91, -47, 1},                  // from the left, even in a top corner
        {502, 100, 0}, {502, 479, 0},                                 // from the right
        {300, 0, 3},   {300, -47, 3},  {501, -74, 3},                 // from the top
        {300, 479, 2}, {138, 479, 2},                                 // from the bottom
        {501, 100, 0}, {138, 100, 0},  {300, 1, 0},  {300, 478, 0},   // none of those: from the right
    };
    for (Kind type : {Alien, Soldat}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << kindName(type) << " at " << c.x << ", " << c.y);
            EXPECT_EQ(make(type, c.x, c.y)->getHeading(), c.heading);
        }
    }
}

// In, aside, then on in red: phase by phase its image and step for each
// heading and either swerve, with the constructor's draws in their order.
TEST_F(StageFiveToSevenEnemies, AlienComesInSwervesAndChargesInRed) {
    struct Case {
        int x, y;
        int image, redImage, dx, dy;  // coming in and charging
        bool swervesAcross;           // a vertical mover swerves sideways
    };
    const Case cases[] = {
        {91, 200, 3, 7, 4, 0, false},    // from the left
        {501, 200, 2, 6, -4, 0, false},  // from the right
        {300, -47, 1, 5, 0, 4, true},    // from the top
        {300, 479, 0, 4, 0, -4, true},   // from the bottom
    };
    for (bool swerveLeftOrUp : {true, false}) {
        const unsigned seed = findSeed([&] { return (randomBelow(2) != 0) == swerveLeftOrUp; });
        seedRandom(seed);
        const int swerve = randomBelow(2) != 0 ? -4 : 4;
        const int moveFrames = randomBelow(40) + 120;
        const int entering = moveFrames / 4 + 1;
        const int swerving = moveFrames / 2 - entering;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "from " << c.x << ", " << c.y << " swerve " << swerve);
            seedRandom(seed);
            auto alien = make(Alien, c.x, c.y);
            ASSERT_EQ(alien->getMoveFrames(), moveFrames);
            const int swerveImage = c.swervesAcross ? (swerve > 0 ? 3 : 2) : (swerve > 0 ? 1 : 0);
            for (int n = 1; n <= entering + swerving + 5; ++n) {
                const SDL_Rect at = alien->getRect();
                ASSERT_TRUE(frame(*alien));
                int image = c.image, dx = c.dx, dy = c.dy;
                ShotColour colour = ShotColour::None;
                if (n > entering && n <= entering + swerving) {
                    image = swerveImage;
                    dx = c.swervesAcross ? swerve : 0;
                    dy = c.swervesAcross ? 0 : swerve;
                } else if (n > entering + swerving) {
                    image = c.redImage;
                    colour = ShotColour::Any;
                }
                ASSERT_EQ(alien->getImageIndex(), image) << "frame " << n;
                ASSERT_EQ(alien->getRect().x - at.x, dx) << "frame " << n;
                ASSERT_EQ(alien->getRect().y - at.y, dy) << "frame " << n;
                ASSERT_EQ(alien->getColour(), colour) << "frame " << n;
            }
            EXPECT_FALSE(alien->isDying());
        }
    }
}

// Shots vanish on it harmlessly until it turns red; then it flashes red,
// dies after its 10 hit points, and its explosion drifts on with it.
TEST_F(StageFiveToSevenEnemies, AlienIsHurtAndFlashesOnlyOnceRed) {
    auto alien = make(Alien);
    const int moveFrames = alien->getMoveFrames();
    const int red = moveFrames / 2 + 1;  // the frame it turns red in, after the hit test of that frame
    int n = 1;
    for (; !alien->isDying(); ++n) {
        ASSERT_LT(n, 500);
        shotAt(alien->getRect(), 1);
        ASSERT_EQ(alien->hitTest(shots), 0) << "frame " << n;
        const int hits = n > red ? n - red : 0;
        ASSERT_EQ(alien->getHitPoints(), 10 - hits) << "frame " << n;
        if (alien->isDying()) break;
        ASSERT_EQ(alien->getDisplayState(), hits ? RegularEnemy::Flash : RegularEnemy::Normal) << "frame " << n;
        ASSERT_TRUE(frame(*alien));
        if (hits) {
            EXPECT_EQ(alien->getImageIndex(), 5);  // drawn with the flash of its red image
        }
    }
    EXPECT_EQ(n, red + 10);
    shotAt(alien->getRect(), 1);
    EXPECT_EQ(alien->hitTest(shots), -1);
    for (int f = 0; f < 5; ++f) {
        const int y = alien->getRect().y;
        ASSERT_TRUE(frame(*alien));
        EXPECT_EQ(alien->getRect().y - y, 4);
    }
}

// Rises at 2 pixels a frame for `moveFrames` / 3 + 1 frames, then at 3, and
// from then on fires a volley whenever its frame count is a multiple of 10.
// The volley is not stepped in the frame that fires it.
TEST_F(StageFiveToSevenEnemies, FlecheFiresOnEveryTenthFrameOnlyOnceItHasRisen) {
    // A rise that ends on a multiple of 10: that frame still does not fire.
    const unsigned seed = findSeed([] { return (randomBelow(160) + 80) / 3 % 10 == 9; });
    seedRandom(seed);
    auto fleche = make(Fleche);
    const int rise = fleche->getMoveFrames() / 3 + 1;
    ASSERT_EQ(rise % 10, 0);
    std::vector<int> fired, expected;
    int n = 1;
    for (; !fleche->isDying(); ++n) {
        ASSERT_LT(n, 500);
        const SDL_Rect at = fleche->getRect();
        auto before = occupied(*fleche);
        frame(*fleche);
        if (!fleche->isDying()) {
            ASSERT_EQ(fleche->getRect().y - at.y, n <= rise ? -2 : -3) << "frame " << n;
        }
        auto added = newBullets(*fleche, before);
        if (added.empty()) continue;
        fired.push_back(n);
        ASSERT_EQ(added.size(), 3u) << "frame " << n;
        for (int slot : added) {
            const SDL_Rect bullet = fleche->getBullets().at(slot)->getRect();
            EXPECT_EQ(bullet.x, at.x + 29);
            EXPECT_EQ(bullet.y, at.y + 29);
            EXPECT_EQ(bullet.w, 8);
            EXPECT_EQ(bullet.h, 8);
        }
    }
    for (int k = rise + 10; k < n; k += 10) expected.push_back(k);
    EXPECT_EQ(fired, expected);
    EXPECT_GE(fired.size(), 3u);
}

TEST_F(StageFiveToSevenEnemies, FlecheVolleySlowsToOnePixelAFrame) {
    auto fleche = make(Fleche, 200, 300);
    int guard = 0;
    while (!anyBullet(*fleche)) {
        frame(*fleche);
        ASSERT_LT(++guard, 500);
    }
    // Per bullet: its step during its first 35 frames and ever after.
    struct Expected {
        int dx1, dy1, dx2, dy2;
    };
    const Expected expected[] = {{0, 2, 0, 1}, {2, 2, 1, 1}, {-2, 2, -1, 1}};
    SDL_Rect start[3];
    for (int i = 0; i < 3; ++i) start[i] = fleche->getBullets().at(i)->getRect();
    for (int k = 1; k <= 40; ++k) {
        frame(*fleche);
        for (int i = 0; i < 3; ++i) {
            const Expected& e = expected[i];
            const int fast = k < 35 ? k : 35, slow = k - fast;
            const SDL_Rect at = fleche->getBullets().at(i)->getRect();
            ASSERT_EQ(at.x - start[i].x, fast * e.dx1 + slow * e.dx2) << "step " << k << " bullet " << i;
            ASSERT_EQ(at.y - start[i].y, fast * e.dy1 + slow * e.dy2) << "step " << k << " bullet " << i;
        }
    }
}

// The image each type shows after each of its first 20 frames.
TEST_F(StageFiveToSevenEnemies, EachTypeCyclesItsImagesAtItsOwnPace) {
    struct Case {
        Kind type;
        std::vector<int> images;
    };
    const Case cases[] = {
        {Fleche, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 0, 0}},
        {Bloc, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {Metroid, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {AvionDuo, {1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0}},
        {Soldat, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.type));
        auto enemy = make(c.type);
        std::vector<int> shown;
        for (int f = 0; f < 20; ++f) {
            ASSERT_TRUE(frame(*enemy));
            shown.push_back(enemy->getImageIndex());
        }
        EXPECT_EQ(shown, c.images);
    }
}

TEST_F(StageFiveToSevenEnemies, BlocFallsAtItsDrawnSpeedAndGoesOnceBelowTheField) {
    for (int speed = 2; speed <= 5; ++speed) {
        SCOPED_TRACE(speed);
        seedRandom(findSeed([&] { return randomBelow(4) + 2 == speed; }));
        auto bloc = make(Bloc);
        int n = 1;
        for (;; ++n) {
            ASSERT_LT(n, 500);
            const SDL_Rect at = bloc->getRect();
            const bool stays = frame(*bloc);
            // It goes in the frame that starts with it entirely below the field.
            ASSERT_EQ(stays, at.y <= 480) << "frame " << n;
            if (!stays) break;
            ASSERT_EQ(bloc->getRect().y - at.y, speed);
            ASSERT_EQ(bloc->getRect().x, at.x);
        }
        EXPECT_EQ(n, (480 + 29) / speed + 2);
    }
}

TEST_F(StageFiveToSevenEnemies, MetroidFallsThenDriftsAsideAfterItsMoveFrames) {
    for (int drift = -1; drift <= 1; ++drift) {
        SCOPED_TRACE(drift);
        // Slow enough to still be in the field well after it starts drifting.
        const unsigned seed = findSeed([&] {
            const int fall = randomBelow(4) + 2;
            const int d = 1 - randomBelow(3);
            const int moveFrames = randomBelow(40) + 75;
            return d == drift && -28 + fall * (moveFrames + 10) < 480;
        });
        seedRandom(seed);
        const int fall = randomBelow(4) + 2;
        randomBelow(3);
        const int moveFrames = randomBelow(40) + 75;
        seedRandom(seed);
        auto metroid = make(Metroid);
        ASSERT_EQ(metroid->getMoveFrames(), moveFrames);
        for (int n = 1; n <= moveFrames + 10; ++n) {
            const SDL_Rect at = metroid->getRect();
            ASSERT_TRUE(frame(*metroid));
            ASSERT_EQ(metroid->getRect().x - at.x, n > moveFrames ? drift : 0) << "frame " << n;
            ASSERT_EQ(metroid->getRect().y - at.y, fall) << "frame " << n;
        }
    }
}

// One shot kills it and, before it turns to dying, it fires three slow
// bullets. It falls on unseen and goes only in the first frame that finds it
// outside the field with none of them in flight.
TEST_F(StageFiveToSevenEnemies, MetroidBurstsIntoThreeBulletsAndWaitsForThemOutOfTheField) {
    auto metroid = make(Metroid, 300, 100);
    shotAt(metroid->getRect(), 1, ShotColour::WeaponB);
    ASSERT_EQ(metroid->hitTest(shots), 0);
    EXPECT_TRUE(metroid->isDying());
    EXPECT_EQ(metroid->getPoints(), 1);
    const int drift[] = {1, 0, -1};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(metroid->getBullets().at(i), nullptr) << i;
        const SDL_Rect bullet = metroid->getBullets().at(i)->getRect();
        EXPECT_EQ(bullet.x, 312);
        EXPECT_EQ(bullet.y, 108);
        EXPECT_EQ(bullet.w, 8);
        EXPECT_EQ(bullet.h, 8);
    }

    int n = 1, outsideWithBullets = 0;
    bool stays = true;
    for (; stays; ++n) {
        ASSERT_LT(n, 2000);
        const SDL_Rect at = metroid->getRect();
        const bool bulletsInFlight = anyBullet(*metroid);
        stays = frame(*metroid);
        // Whatever its explosion or the 36-frame wait: only this ends it.
        const bool goes = !inPlayfield(at) && !bulletsInFlight;
        ASSERT_EQ(stays, !goes) << "frame " << n;
        if (!inPlayfield(at) && bulletsInFlight) ++outsideWithBullets;
        for (int i = 0; i < 3; ++i) {
            Bullet* bullet = metroid->getBullets().at(i);
            if (n <= 180) {  // before the two slanting ones leave the field
                ASSERT_NE(bullet, nullptr) << "frame " << n;
                ASSERT_EQ(bullet->getRect().x, 312 + n * drift[i]);
                ASSERT_EQ(bullet->getRect().y, 108 + n);
            }
        }
        ASSERT_GT(metroid->getRect().y, at.y) << "it keeps falling, frame " << n;
    }
    EXPECT_GT(outsideWithBullets, 0) << "the fixture should leave the field before its bullets do";
}

TEST_F(StageFiveToSevenEnemies, AvionDuoFiresEveryTenFramesFromItsTenthAsItDives) {
    auto plane = make(AvionDuo);
    std::vector<int> fired;
    for (int n = 1; n <= 35; ++n) {
        const SDL_Rect at = plane->getRect();
        auto before = occupied(*plane);
        ASSERT_TRUE(frame(*plane));
        EXPECT_EQ(plane->getRect().y - at.y, 5);
        auto added = newBullets(*plane, before);
        if (added.empty()) continue;
        fired.push_back(n);
        ASSERT_EQ(added.size(), 2u);
        // Fired from where it stood and stepped once already, down-right and down-left.
        const int dx[] = {2, -2};
        for (int i = 0; i < 2; ++i) {
            const SDL_Rect bullet = plane->getBullets().at(added[i])->getRect();
            EXPECT_EQ(bullet.x, at.x + 42 + dx[i]);
            EXPECT_EQ(bullet.y, at.y + 69 + 1);
            EXPECT_EQ(bullet.w, 8);
        }
    }
    EXPECT_EQ(fired, (std::vector<int>{10, 20, 30}));
}

// Up to 8 volleys, on frames 10 to 80, each of two 16 x 16 bullets that drop
// fast for 15 frames, wait for 30 and then spread down either side.
TEST_F(StageFiveToSevenEnemies, SoldatFiresEightVolleysAtMostAsItWalksAcross) {
    struct Case {
        int x, dx;
    };
    // Started far enough in that its first volley is not born outside the field.
    const Case cases[] = {{400, -3}, {137, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        auto soldier = make(Soldat, c.x, 100);
        std::vector<int> fired;
        std::vector<int> firstVolley;
        SDL_Rect volleyStart[2] = {};
        int n = 1;
        for (; !soldier->isDying(); ++n) {
            ASSERT_LT(n, 500);
            const SDL_Rect at = soldier->getRect();
            auto before = occupied(*soldier);
            frame(*soldier);
            EXPECT_EQ(soldier->getRect().x - at.x, c.dx);
            auto added = newBullets(*soldier, before);
            if (!added.empty()) {
                fired.push_back(n);
                ASSERT_EQ(added.size(), 2u);
            }
            if (n == 10) {
                firstVolley = added;
                for (int i = 0; i < 2; ++i) {
                    volleyStart[i] = makeRect(at.x + 29, at.y + 33, 16, 16);
                }
            }
            if (n >= 10 && n <= 10 + 50) {
                // Step k of the first volley, counting the frame that fired it.
                const int k = n - 9;
                const int drop = 8 * (k < 15 ? k : 15);
                const int spread = k > 45 ? k - 45 : 0;
                const int side[] = {2, -2};
                for (int i = 0; i < 2; ++i) {
                    const SDL_Rect bullet = soldier->getBullets().at(firstVolley[i])->getRect();
                    ASSERT_EQ(bullet.w, 16);
                    ASSERT_EQ(bullet.h, 16);
                    ASSERT_EQ(bullet.x, volleyStart[i].x + side[i] * spread) << "step " << k;
                    ASSERT_EQ(bullet.y, volleyStart[i].y + drop + 2 * spread) << "step " << k;
                }
            }
        }
        EXPECT_GT(n, 100) << "it should walk on well past its last volley";
        EXPECT_EQ(fired, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80}));
    }
}

TEST_F(StageFiveToSevenEnemies, SoldatStartingAboveOrBelowStandsStill) {
    for (int y : {-75, 479}) {
        auto soldier = make(Soldat, 300, y);
        for (int f = 0; f < 20; ++f) ASSERT_TRUE(frame(*soldier));
        EXPECT_EQ(soldier->getRect().x, 300);
        EXPECT_EQ(soldier->getRect().y, y);
    }
}

// Which types go on moving while their explosion plays; none fires then.
TEST_F(StageFiveToSevenEnemies, DestroyedEnemiesThatMoveOnWhileExplodingFireNoMore) {
    struct Case {
        Kind type;
        int x, y;
        bool movesOn;
    };
    const Case cases[] = {
        {Fleche, 200, 300, false}, {Bloc, 300, 100, true},   {Metroid, 300, 100, true},
        {AvionDuo, 250, 0, true},  {Soldat, 400, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.type));
        auto enemy = make(c.type, c.x, c.y);
        enemy->setColour(ShotColour::Any);  // so that a shot can destroy the block too
        for (int f = 0; f < 15; ++f) frame(*enemy);
        shotAt(enemy->getRect(), 100);
        ASSERT_EQ(enemy->hitTest(shots), 0);
        ASSERT_TRUE(enemy->isDying());
        const SDL_Rect hitAt = enemy->getRect();
        const auto slots = occupied(*enemy);
        for (int f = 0; f < 30; ++f) {
            frame(*enemy);
            EXPECT_TRUE(newBullets(*enemy, slots).empty()) << "frame " << f;
        }
        const SDL_Rect at = enemy->getRect();
        EXPECT_EQ(at.x != hitAt.x || at.y != hitAt.y, c.movesOn);
    }
}

}  // namespace
