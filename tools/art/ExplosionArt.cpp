// The explosion strips: frames side by side, each a fireball that flares,
// boils into smoke and thins out. Keyed, with hard edges.
#include <string>

#include "kit/Canvas.h"
#include "Generator.h"
#include "kit/Palette.h"
#include "kit/SpriteKit.h"

using namespace art;
using namespace sprites;

namespace {

void writeStrip(const std::string& root, const std::string& path, int frames, int cellW,
                int height, int frameW, int frameH, const BlastShape& shape,
                const BlastPalette& palette, const Rgb& key) {
    Canvas c(frames * cellW, height);
    drawBlastStrip(c, frames, cellW, frameW, frameH, shape, palette);
    writeKeyedPng(c, root, path, key);
}

BlastPalette firePalette() { return BlastPalette{}; }

BlastPalette bluePalette() {
    BlastPalette p;
    p.hot = hex(0xf4fcff);
    p.warm = hex(0x9fe8ff);
    p.fire = hex(0x3a9cff);
    p.ember = hex(0x2a3ab0);
    p.smoke = hex(0x3a3a6a);
    return p;
}

BlastPalette redPalette() {
    BlastPalette p;
    p.hot = hex(0xffe8e0);
    p.warm = hex(0xff8a6a);
    p.fire = hex(0xe8283a);
    p.ember = hex(0x8a1028);
    p.smoke = hex(0x4a2a3a);
    return p;
}

// The dragonfly bursts in a spray of green ichor.
BlastPalette ichorPalette() {
    BlastPalette p;
    p.hot = hex(0xf4ffd8);
    p.warm = hex(0xc8ff6a);
    p.fire = hex(0x5ad83a);
    p.ember = hex(0x1a7a3a);
    p.smoke = hex(0x3a5a4a);
    return p;
}

BlastPalette yellowPalette() {
    BlastPalette p;
    p.hot = hex(0xffffff);
    p.warm = hex(0xfff39a);
    p.fire = hex(0xffd02a);
    p.ember = hex(0xc07a14);
    p.smoke = hex(0x545044);
    return p;
}

}  // namespace

void generateExplosionArt(const std::string& root) {
    // The hero's and the birds' blast: quick, round, with sparks.
    BlastShape small = scatteredBlast(41, 5, 0.35, 0.3);
    small.ring = 0.8;
    small.sparks = 12;
    writeStrip(root, "Images/Heros/Heros_Explosion.png", 16, 64, 64, 64, 64, small,
               firePalette(), blackKey);

    // The first boss goes up in a tall column of fire.
    BlastShape column;
    column.seed = 78;
    column.stretchY = 1.5;
    column.rise = 0.5;
    column.sparks = 14;
    column.heat = 1.1;
    column.puffs = {{0, 0.25, 0, 0.75},      {0, -0.3, 0.08, 0.65},  {-0.25, 0.7, 0.16, 0.52},
                    {0.25, -0.75, 0.22, 0.55}, {0.2, 0.3, 0.3, 0.5},   {-0.2, -0.4, 0.4, 0.52},
                    {0, 0.9, 0.5, 0.45},       {0, -1.0, 0.55, 0.4}};
    writeStrip(root, "Images/Explosions/Explosion_78.png", 26, 78, 121, 78, 121, column,
               firePalette(), blackKey);

    // The later bosses' big blast: a ring of secondary bursts around a core.
    BlastShape big = scatteredBlast(192, 9, 0.5, 0.45);
    for (Puff& p : big.puffs) p.size *= 1.3;
    big.ring = 1.0;
    big.sparks = 26;
    big.grain = 2.6;
    big.rise = 0.25;
    writeStrip(root, "Images/Explosions/Explosion_192.png", 16, 192, 192, 192, 192, big,
               firePalette(), Rgb{0, 1, 1});

    // Yellow blast: each fireball keeps to the middle 58 columns of its
    // 65-column cell and to the top 60 rows, so readers with 64 x 64 frames
    // see whole fireballs too.
    BlastShape yellow = scatteredBlast(60, 4, 0.3, 0.3);
    yellow.ring = 0.6;
    yellow.sparks = 8;
    writeStrip(root, "Images/Explosions/Explosion_Jaune_60.png", 17, 65, 64, 58, 60, yellow,
               yellowPalette(), blackKey);

    // Small pops for the little enemies, blue and red.
    BlastShape pop = scatteredBlast(32, 3, 0.3, 0.25);
    pop.ring = 0.7;
    pop.sparks = 6;
    writeStrip(root, "Images/Explosions/Explosion_Bleu_32.png", 12, 32, 32, 32, 32, pop,
               bluePalette(), blackKey);
    pop.seed = 33;
    writeStrip(root, "Images/Explosions/Explosion_Rouge_32.png", 12, 32, 32, 32, 32, pop,
               redPalette(), blackKey);

    // Wide blasts for the planes and the dragonfly: 160 x 120 frames.
    BlastShape wide = scatteredBlast(160, 7, 0.55, 0.4);
    wide.stretchY = 0.75;
    wide.ring = 0.8;
    wide.sparks = 18;
    for (Puff& p : wide.puffs) {
        p.x *= 1.5;
        p.size *= 1.4;
    }
    writeStrip(root, "Images/Explosions/Explosion_160.png", 16, 160, 120, 160, 120, wide,
               firePalette(), blackKey);
    wide.seed = 161;
    wide.heat = 0.8;
    writeStrip(root, "Images/Explosions/Explosion_Libel.png", 26, 160, 120, 160, 120, wide,
               ichorPalette(), Rgb{255, 0, 255});
}
