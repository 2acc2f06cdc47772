/*
 * Maps stage numbers to stage objects. createStage builds a new object on every call.
 * StagesOnDemand keeps at most one object per number in its nine-entry array, building it the
 * first time that number is asked for. It hands out plain pointers that stay valid until clear
 * resets the array.
 */
#include "stages/StageCatalogue.h"

#include "stages/Stage1.h"
#include "stages/Stage2.h"
#include "stages/Stage3.h"
#include "stages/Stage4.h"
#include "stages/Stage5.h"
#include "stages/Stage6.h"
#include "stages/Stage7.h"
#include "stages/Stage8.h"
#include "stages/Stage9.h"

std::unique_ptr<StageLoop> createStage(int number, SDL_Surface* screen, int framePeriodMs) {
    switch (number) {
    case 1: return std::make_unique<Stage1>(screen, framePeriodMs);
    case 2: return std::make_unique<Stage2>(screen, framePeriodMs);
    case 3: return std::make_unique<Stage3>(screen, framePeriodMs);
    case 4: return std::make_unique<Stage4>(screen, framePeriodMs);
    case 5: return std::make_unique<Stage5>(screen, framePeriodMs);
    case 6: return std::make_unique<Stage6>(screen, framePeriodMs);
    case 7: return std::make_unique<Stage7>(screen, framePeriodMs);
    case 8: return std::make_unique<Stage8>(screen, framePeriodMs);
    case 9: return std::make_unique<Stage9>(screen, framePeriodMs);
    default: return nullptr;
    }
}

StageLoop* StagesOnDemand::operator()(int number) {
    // This check comes first because the array is indexed by number - 1: 0 would index -1 and 10
    // would index 9, both outside the nine entries.
    if (number < 1 || number > 9) return nullptr;
    std::unique_ptr<StageLoop>& stage = stages[number - 1];
    // After the first call, the same object is returned each time, so it keeps its state from one
    // reach to the next.
    if (!stage) stage = createStage(number, screen, framePeriodMs);
    return stage.get();
}

void StagesOnDemand::clear() {
    // Destroys every stage built so far, so pointers handed out earlier must no longer be used;
    // the next call for a number builds a new object.
    for (std::unique_ptr<StageLoop>& stage : stages) stage.reset();
}
