// The floor under the game's window at rest: a bare SDL window of the same size,
// on the software renderer the window host picks without a graphics device, that
// uploads a whole frame into its streaming texture, copies it to the window and
// presents it 30 times a second, on the host's schedule, until it is closed (or
// sent SIGTERM). One pixel changes each frame, so nothing can be skipped.
//
//     bare-window [WIDTHxHEIGHT]   (default 960x640)
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    int width = 960, height = 640;
    if (argc > 1 && (std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width < 1 || height < 1)) {
        std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, width, height)
                                    : nullptr;
    if (!texture) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<std::uint32_t> frame(static_cast<size_t>(width) * height, 0xff205080u);
    const Uint64 freq = SDL_GetPerformanceFrequency();
    auto clockMs = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / freq; };
    const double frameMs = 1000.0 / 30;
    double next = clockMs();
    bool quit = false;
    for (std::uint32_t n = 0; !quit; ++n) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) quit = true;
        frame[n % frame.size()] ^= 0x00ffffffu;
        SDL_UpdateTexture(texture, nullptr, frame.data(), width * 4);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        next += frameMs;
        const double t = clockMs();
        if (next > t) {
            SDL_Delay(static_cast<Uint32>(next - t));
        } else if (t - next > frameMs * 3) {
            next = t;
        }
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
