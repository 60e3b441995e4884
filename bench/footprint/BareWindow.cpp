// The floor of the footprint measures: a bare SDL2 program with one 644x426
// window on SDL's default window surface and an open audio device (through
// SDL_mixer, as the game opens it). A click repaints a band of the window,
// so that a click's way to the screen can be timed the same way.
#include <SDL.h>
#include <SDL_mixer.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    const bool audio = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    SDL_Window* window = SDL_CreateWindow("bare window", 0, 0, 644, 426, SDL_WINDOW_BORDERLESS);
    if (!window) return 1;
    Uint32 colour = 0x336699;
    auto paint = [&](const SDL_Rect* band) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        SDL_FillRect(surface, band, SDL_MapRGB(surface->format, colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF));
        if (band)
            SDL_UpdateWindowSurfaceRects(window, band, 1);
        else
            SDL_UpdateWindowSurface(window);
    };
    paint(nullptr);
    const SDL_Rect band{200, 200, 250, 40};
    for (SDL_Event e; SDL_WaitEvent(&e);) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) paint(nullptr);
        if (e.type == SDL_MOUSEBUTTONUP) {
            colour ^= 0xFFFFFF;
            paint(&band);
        }
    }
    if (audio) Mix_CloseAudio();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
