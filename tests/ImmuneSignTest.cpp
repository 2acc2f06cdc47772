// The padlock shows on what no weapon can hurt at the moment, and only
// there: the rule as the damage tables give it, read by colour and kind.
#include <gtest/gtest.h>

#include <memory>

#include "bosses/Boss2.h"
#include "enemies/ImmuneSign.h"
#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "EnemyKinds.h"
#include "TestSupport.h"

namespace {

class ImmuneSignTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        lock = loadImageKeyed("./Images/Contour/Immune.png", 255, 0, 255);
        ASSERT_TRUE(lock);
    }
    // Draws the sign for `enemy` on a cleared screen: is the padlock on its middle?
    bool signedOn(const Enemy& enemy) {
        SDL_FillRect(screen, nullptr, 0);
        ImmuneSign sign(screen);
        sign.drawOn(enemy);
        const SDL_Rect r = enemy.getRect();
        return drawnAt(screen, lock, r.x + (r.w - lock->w) / 2, r.y + (r.h - lock->h) / 2);
    }

    ScratchDir dir;
    SDL_Surface* screen = nullptr;
    OwnedSurface lock;
};

TEST_F(ImmuneSignTest, RegularEnemiesWearItOnlyWhileNoShotCanHurtThem) {
    struct Case {
        Kind kind;
        ShotColour colour;
        bool immune;
    };
    const Case cases[] = {
        {Kind::Bloc, ShotColour::None, true},         // coloured-only, no shot has None
        {Kind::Alien, ShotColour::None, true},        // until it turns red
        {Kind::Alien, ShotColour::Any, false},        // red: every weapon
        {Kind::Fleche, ShotColour::None, false},      // every shot still takes 1
        {Kind::Diable, ShotColour::WeaponC, false},   // one weapon hurts it: its mark says which
        {Kind::Volta, ShotColour::None, true},        // one a matching hit, and nothing matches
        {Kind::Soldat, ShotColour::Any, false},
    };
    EnemyKinds kinds(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        std::unique_ptr<RegularEnemy> enemy = kinds.make(c.kind, 300, 200);
        enemy->setColour(c.colour);
        EXPECT_EQ(enemy->isImmune(), c.immune);
        EXPECT_EQ(signedOn(*enemy), c.immune);
    }
}

TEST_F(ImmuneSignTest, ABossWearsItBeforeItIsEngagedAndWhileShut) {
    Boss2 boss(screen, Position{123, 100}, 0);
    boss.setColour(ShotColour::None);  // as stage 2 makes it
    EXPECT_TRUE(signedOn(boss)) << "closed and not yet engaged";
    boss.setEngaged();
    EXPECT_TRUE(signedOn(boss)) << "engaged but shut";
    boss.setColour(ShotColour::Any);
    EXPECT_FALSE(signedOn(boss)) << "open: every weapon hurts it";
}

}  // namespace
