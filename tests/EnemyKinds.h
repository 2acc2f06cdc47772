#pragma once
// The regular enemies of stages 2 to 7, made as their stages make them: from
// the stage's sprite set, with the colour the stage gives them, and, without
// a place, where the stage puts them. Shared by the enemy suites.
#include <SDL.h>

#include <memory>

#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

enum class Kind { Diable, Volta, Libel, Plane, CityPlane, Alien, Fleche, Bloc, Metroid, AvionDuo, Soldat };

// Its class's name, for test messages.
const char* kindName(Kind kind);

class EnemyKinds {
public:
    explicit EnemyKinds(SDL_Surface* screen) : screen(screen) {}

    std::unique_ptr<RegularEnemy> make(Kind kind, int x, int y);
    std::unique_ptr<RegularEnemy> make(Kind kind);
    // The sprite set of `stage` (2 to 7), loaded on first use; a test may
    // put another in its place.
    std::unique_ptr<SpriteSet>& sprites(int stage);

private:
    SDL_Surface* screen;
    std::unique_ptr<SpriteSet> sets[8];
};
