#pragma once

// When the boss music of the last two stages starts: at the boss's cue, once
// per run. With `fadeFirst` the stage music fades out before; SDL_mixer would
// hold a new start until the fade ends and freeze the game with it, so the
// start waits for the first frame in which nothing is playing.
class CueMusic {
public:
    enum Action { Nothing, FadeOut, Start };

    explicit CueMusic(bool fadeFirst) : fadeFirst(fadeFirst) {}

    // What to do with the music after this frame's flip.
    Action afterFrame(bool cueSeen, bool musicPlaying);

private:
    bool fadeFirst;
    bool fading = false;
    bool started = false;
};
