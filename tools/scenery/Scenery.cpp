/*
 * Draws and writes the scenery of all nine stages below `root`, one stage after another, stage 1
 * first.
 */
#include "scenery/Scenery.h"

#include "Generator.h"

void generateScenery(const std::string& root) {
    scenery::writeStage1(root);
    scenery::writeStage2(root);
    scenery::writeStage3(root);
    scenery::writeStage4(root);
    scenery::writeStage5(root);
    scenery::writeStage6(root);
    scenery::writeStage7(root);
    scenery::writeStage8(root);
    scenery::writeStage9(root);
}
