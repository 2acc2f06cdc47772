/*
 * Builds the regular enemies of stages 2 to 7 the way their stages do. Each stage's sprite set is
 * loaded once, the first time it is needed, and kept in a cache. The colour each stage gives its
 * enemies is applied with colouredAs. The overload that takes only a kind fills in the place that
 * stage uses and then calls the full make.
 */
#include "EnemyKinds.h"

#include <vector>

#include "enemies/DarkAlien.h"
#include "enemies/DarkAvionDuo.h"
#include "enemies/DarkBloc.h"
#include "enemies/DarkCityPlane.h"
#include "enemies/DarkDiable.h"
#include "enemies/DarkFleche.h"
#include "enemies/DarkLibel.h"
#include "enemies/DarkMetroid.h"
#include "enemies/DarkPlane.h"
#include "enemies/DarkRobot.h"
#include "enemies/DarkSoldat.h"
#include "enemies/DarkVoltaPlane.h"

namespace {

// What each stage's sprite set holds.
std::vector<SpriteType> sectionsOf(int stage) {
    // Each stage's list holds the file sets of every enemy class that draws from that stage's
    // sprite set.
    switch (stage) {
    case 2: return {DarkDiable::files};
    case 3: return {DarkLibel::files, DarkRobot::files};
    case 4: return {DarkPlane::files, DarkCityPlane::files};
    case 5: return {DarkAlien::files, DarkFleche::files, DarkBloc::files};
    case 6: return {DarkMetroid::files};
    case 7: return {DarkAvionDuo::files, DarkSoldat::files};
    }
    // Any other stage gets an empty set.
    return {};
}

// The colour is set on the concrete enemy type. The enemy is then returned as a RegularEnemy.
template <typename Type>
std::unique_ptr<RegularEnemy> colouredAs(std::unique_ptr<Type> enemy, ShotColour colour) {
    enemy->setColour(colour);
    return enemy;
}

}  // namespace

const char* kindName(Kind kind) {
    static const char* const names[] = {"DarkDiable", "DarkVoltaPlane", "DarkLibel",    "DarkPlane",
                                        "DarkCityPlane", "DarkAlien",   "DarkFleche",   "DarkBloc",
                                        "DarkMetroid",   "DarkAvionDuo", "DarkSoldat"};
    // The names are indexed by the enum's value, so they must stay in the same order as Kind.
    return names[static_cast<int>(kind)];
}

std::unique_ptr<SpriteSet>& EnemyKinds::sprites(int stage) {
    // Only the first call for a stage builds its set. It returns a reference, so a test can
    // replace the set before making enemies. sets has 8 entries, so valid stages are 0 to 7.
    if (!sets[stage]) sets[stage] = std::make_unique<SpriteSet>(sectionsOf(stage));
    return sets[stage];
}

// Stage 5 gives all of its enemies `None`; stages 6 and 7, and the volta
// plane, keep `Any`.
std::unique_ptr<RegularEnemy> EnemyKinds::make(Kind kind, int x, int y) {
    const Position at{x, y};
    switch (kind) {
    case Kind::Diable: return colouredAs(std::make_unique<DarkDiable>(screen, *sprites(2), at, 0), ShotColour::WeaponC);
    // The volta plane takes no sprite set and gets no setColour call.
    case Kind::Volta: return std::make_unique<DarkVoltaPlane>(screen, at, 0);
    case Kind::Libel: return colouredAs(std::make_unique<DarkLibel>(screen, *sprites(3), at, 0), ShotColour::WeaponA);
    case Kind::Plane: return colouredAs(std::make_unique<DarkPlane>(screen, *sprites(4), at, 0), ShotColour::WeaponA);
    case Kind::CityPlane:
        return colouredAs(std::make_unique<DarkCityPlane>(screen, *sprites(4), at, 0), ShotColour::WeaponC);
    case Kind::Alien: return colouredAs(std::make_unique<DarkAlien>(screen, *sprites(5), at, 0), ShotColour::None);
    case Kind::Fleche: return colouredAs(std::make_unique<DarkFleche>(screen, *sprites(5), at, 0), ShotColour::None);
    case Kind::Bloc: return colouredAs(std::make_unique<DarkBloc>(screen, *sprites(5), at, 0), ShotColour::None);
    // Metroid, AvionDuo and Soldat are not passed through colouredAs either, so they keep whatever
    // colour their own class gives them.
    case Kind::Metroid: return std::make_unique<DarkMetroid>(screen, *sprites(6), at, 0);
    case Kind::AvionDuo: return std::make_unique<DarkAvionDuo>(screen, *sprites(7), at, 0);
    case Kind::Soldat: return std::make_unique<DarkSoldat>(screen, *sprites(7), at, 0);
    }
    // Only reached for a value outside the enum.
    return nullptr;
}

// The default places. Most of them are above the top edge, where y is negative. Fleche starts at y
// 479, the bottom row of a 480-high screen.
std::unique_ptr<RegularEnemy> EnemyKinds::make(Kind kind) {
    switch (kind) {
    case Kind::Diable: return make(kind, 502, 100);
    case Kind::Volta: return make(kind, 203, -216);
    case Kind::Libel: return make(kind, 200, -119);
    case Kind::Plane: return make(kind, 250, -106);
    case Kind::CityPlane: return make(kind, 300, 200);
    case Kind::Alien: return make(kind, 300, -47);
    case Kind::Fleche: return make(kind, 200, 479);
    case Kind::Bloc: return make(kind, 300, -29);
    case Kind::Metroid: return make(kind, 300, -28);
    case Kind::AvionDuo: return make(kind, 250, -123);
    case Kind::Soldat: return make(kind, 502, 100);
    }
    return nullptr;
}
