// The floor of the footprint measures: a bare SDL2 program with one 644x426
// window on SDL's default window surface and an open audio device (through
// SDL_mixer, opened as the game opens it). A click repaints a band of the
// window, so that a click's way to the screen can be timed the same way.
//
//   bare_window [--software] [--loop]
//
// --software presents through SDL's plain software window surface, as the
// game does, instead of SDL's default (on X11 an OpenGL texture).
// --loop is the floor of the title's idle and blinking: a sound loops on the
// mixer from the start, as the title's music does, and after the first click
// the band blinks every 500 ms, as the title's buttons do.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kMixerChannels = 13;
constexpr Uint32 kBlinkMs = 500;

// Two seconds of a quiet tone in the device's format (16-bit stereo).
std::vector<std::int16_t> Tone() {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kFrequency) * 2 * kOutputChannels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i / kOutputChannels) / kFrequency;
        samples[i] = static_cast<std::int16_t>(2000 * std::sin(2 * M_PI * 440 * t));
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    bool loop = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--loop") == 0) loop = true;
        if (std::strcmp(argv[i], "--software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    const bool audio = Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkFrames) == 0;
    if (audio) Mix_AllocateChannels(kMixerChannels);
    std::vector<std::int16_t> tone;
    Mix_Chunk* chunk = nullptr;
    if (audio && loop) {
        tone = Tone();
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(tone.data()),
                                  static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
        if (chunk) Mix_PlayChannel(2, chunk, -1);
    }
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
    bool blinking = false;
    Uint32 nextBlink = 0;
    for (;;) {
        SDL_Event e;
        bool got;
        if (blinking) {
            const Uint32 now = SDL_GetTicks();
            const int wait = SDL_TICKS_PASSED(now, nextBlink) ? 0 : static_cast<int>(nextBlink - now);
            got = SDL_WaitEventTimeout(&e, wait) != 0;
            if (!got) {
                colour ^= 0xFFFFFF;
                paint(&band);
                nextBlink += kBlinkMs;
                continue;
            }
        } else {
            got = SDL_WaitEvent(&e) != 0;
        }
        if (!got || e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) paint(nullptr);
        if (e.type == SDL_MOUSEBUTTONUP) {
            colour ^= 0xFFFFFF;
            paint(&band);
            if (loop && !blinking) {
                blinking = true;
                nextBlink = SDL_GetTicks() + kBlinkMs;
            }
        }
    }
    if (chunk) Mix_FreeChunk(chunk);
    if (audio) Mix_CloseAudio();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
