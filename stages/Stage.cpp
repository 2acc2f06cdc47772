/*
 * Every stage starts with six lives, a score of zero and the result Quit until these are changed.
 */
#include "stages/Stage.h"

Stage::Stage(SDL_Surface* screen, int framePeriodMs)
    : lives(6), screen(screen), framePeriodMs(framePeriodMs), result(Quit), score(0) {}
