#pragma once
// Display tests: a headless engine over an asset folder of its own, pictures made
// on the spot, and the colour of a pixel of the rendered frame.
#include "support/engine_fixture.hpp"

#include <eng/assets.hpp>
#include <eng/render.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace displaytest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << c.r << ',' << c.g << ',' << c.b << ',' << c.a << ')';
}

// Writes a PNG whose pixel (x, y) is paint(x, y).
inline void writePng(const std::filesystem::path& path, int w, int h, const std::function<Rgba(int, int)>& paint) {
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            Rgba c = paint(x, y);
            row[x * 4 + 0] = static_cast<std::uint8_t>(c.r);
            row[x * 4 + 1] = static_cast<std::uint8_t>(c.g);
            row[x * 4 + 2] = static_cast<std::uint8_t>(c.b);
            row[x * 4 + 3] = static_cast<std::uint8_t>(c.a);
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

inline void writeSolid(const std::filesystem::path& path, int w, int h, Rgba c) {
    writePng(path, w, h, [c](int, int) { return c; });
}

// A headless engine whose asset folder is "assets" in its own temporary folder.
class DisplayHost : public enginetest::HeadlessEngine {
public:
    explicit DisplayHost(int windowWidth = 480, int windowHeight = 320)
        : HeadlessEngine([=](eng::HostConfig& c) {
              c.windowWidth = windowWidth;
              c.windowHeight = windowHeight;
              c.assetDir = (std::filesystem::path(c.dataDir).parent_path() / "assets").string();
          }) {
        std::filesystem::create_directories(assets());
    }
    std::filesystem::path assets() { return engine().config().assetDir; }

    // Renders a frame and reads one device pixel of it.
    Rgba pixel(int x, int y) {
        engine().render();
        return pixelOfLastFrame(x, y);
    }
    Rgba pixelOfLastFrame(int x, int y) {
        SDL_Surface* s = engine().renderer().frameSurface();
        if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {-1, -1, -1, -1};
        Uint32 v = static_cast<const Uint32*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
};

inline bool near(const Rgba& a, const Rgba& b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

constexpr Rgba kBlack{0, 0, 0};
constexpr Rgba kRed{255, 0, 0};
constexpr Rgba kGreen{0, 255, 0};
constexpr Rgba kBlue{0, 0, 255};
constexpr Rgba kWhite{255, 255, 255};

}  // namespace displaytest
