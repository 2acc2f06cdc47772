/*
 * Turns each frame's cue and music state into one action, starting the boss music at most once per
 * object.
 */
#include "stages/CueMusic.h"

CueMusic::Action CueMusic::afterFrame(bool cueSeen, bool musicPlaying) {
    if (started || !cueSeen) return Nothing;
    if (fadeFirst && musicPlaying) {
        if (fading) return Nothing;
        fading = true;
        return FadeOut;
    }
    started = true;
    return Start;
}
