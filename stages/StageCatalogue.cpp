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

StageLoop* createStage(int number, SDL_Surface* screen, int framePeriodMs) {
    switch (number) {
    case 1: return new Stage1(screen, framePeriodMs);
    case 2: return new Stage2(screen, framePeriodMs);
    case 3: return new Stage3(screen, framePeriodMs);
    case 4: return new Stage4(screen, framePeriodMs);
    case 5: return new Stage5(screen, framePeriodMs);
    case 6: return new Stage6(screen, framePeriodMs);
    case 7: return new Stage7(screen, framePeriodMs);
    case 8: return new Stage8(screen, framePeriodMs);
    case 9: return new Stage9(screen, framePeriodMs);
    default: return nullptr;
    }
}
