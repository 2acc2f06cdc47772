#include "app/Program.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

#include "app/MainMenu.h"
#include "app/TitleScreen.h"
#include "engine/Settings.h"
#include "engine/SettingsFile.h"

namespace {
const int framePeriodMs = 13;
}

int runProgram() {
    std::atexit(SDL_Quit);

    // Read first: the player's display choice decides the video mode.
    Settings& settings = gameSettings();
    loadSettings(settingsPath(settingsFolder()), settings);

    // The video mode is set before SDL_Init, and the audio opened in between.
    const Uint32 flags = SDL_HWSURFACE | SDL_HWPALETTE | SDL_DOUBLEBUF;
    SDL_Surface* screen = nullptr;
    if (settings.fullScreen) screen = SDL_SetVideoMode(640, 480, 32, flags | SDL_FULLSCREEN);
    if (!screen) screen = SDL_SetVideoMode(640, 480, 32, flags);
    if (!screen) {
        std::fprintf(stderr, "Unable to set 640x480 video: %s\n", SDL_GetError());
        return 1;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) < 0) {
        std::printf("Warning: Couldn't set 44100 Hz 16-bit audio\n Reason: %s\n", SDL_GetError());
    }
    applyVolumes(settings);
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_ShowCursor(0);
    SDL_WM_SetCaption("Ninefold", "Ninefold");

    TitleScreen* title = new TitleScreen(screen, framePeriodMs);
    MainMenu* menu = new MainMenu(screen, framePeriodMs);
    // A few milliseconds of a 13 ms frame the title spends waiting anyway.
    title->setBetweenFrames([menu] { menu->prepareArt(3.0); });
    int choice = title->run();
    delete title;
    if (choice != TitleQuit) menu->run(choice == TitleStartUnlimited);
    delete menu;
    return 0;
}
