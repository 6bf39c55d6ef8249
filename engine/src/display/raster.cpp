#include "raster.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace eng::raster {

namespace {

// Visits every row of device pixels whose centres map (through toSpace, device ->
// space) into the rectangle [u0, u1) x [v0, v1): row(pixels, first, end, u, v) with
// the space coordinates (u, v) of pixel 0 of the run; a step right adds
// (toSpace.a, toSpace.b).
template <class Row>
void scan(SDL_Surface* dst, const Affine& toDevice, const Affine& toSpace, float u0, float v0, float u1, float v1,
          Row&& row) {
    if (!(u1 > u0) || !(v1 > v0)) return;
    const Point corners[4] = {toDevice.apply({u0, v0}), toDevice.apply({u1, v0}), toDevice.apply({u1, v1}),
                              toDevice.apply({u0, v1})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(dst->w, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(dst->h, static_cast<int>(std::ceil(maxY)));
    if (x0 >= x1 || y0 >= y1) return;

    const double du = toSpace.a, dv = toSpace.b;  // per step right
    const int span = x1 - x0;
    // Narrows [first, end) to the steps i with lo <= start + step * i < hi.
    auto limit = [span](double start, double step, double lo, double hi, int& first, int& end) {
        if (step == 0) {
            if (start < lo || start >= hi) end = first;  // no pixel of the row
            return;
        }
        double t1 = (lo - start) / step, t2 = (hi - start) / step;
        double a = step > 0 ? std::ceil(t1) : std::floor(t2) + 1;
        double b = step > 0 ? std::ceil(t2) : std::floor(t1) + 1;
        first = std::max(first, static_cast<int>(std::clamp(a, 0.0, static_cast<double>(span))));
        end = std::min(end, static_cast<int>(std::clamp(b, 0.0, static_cast<double>(span))));
    };
    for (int py = y0; py < y1; ++py) {
        const double cx = x0 + 0.5, cy = py + 0.5;
        const double us = toSpace.a * cx + toSpace.c * cy + toSpace.tx;
        const double vs = toSpace.b * cx + toSpace.d * cy + toSpace.ty;
        int first = 0, end = span;
        limit(us, du, u0, u1, first, end);
        limit(vs, dv, v0, v1, first, end);
        if (first >= end) continue;
        auto* pixels = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                        static_cast<size_t>(py) * dst->pitch) + x0;
        row(pixels, first, end, us, vs);
    }
}

inline std::uint32_t div255(std::uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// Blends one straight-alpha colour (0..255, alpha a) onto an opaque ARGB8888 pixel.
template <BlendMode mode>
inline void blend(std::uint32_t& d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    if (mode == BlendMode::Normal && a == 255) {
        d = 0xFF000000u | (r << 16) | (g << 8) | b;
        return;
    }
    std::uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
    if constexpr (mode == BlendMode::Normal) {
        dr = div255(r * a + dr * (255 - a));
        dg = div255(g * a + dg * (255 - a));
        db = div255(b * a + db * (255 - a));
    } else if constexpr (mode == BlendMode::Add) {
        dr = std::min(255u, dr + div255(r * a));
        dg = std::min(255u, dg + div255(g * a));
        db = std::min(255u, db + div255(b * a));
    } else {
        dr -= std::min(dr, div255(r * a));
        dg -= std::min(dg, div255(g * a));
        db -= std::min(db, div255(b * a));
    }
    d = 0xFF000000u | (dr << 16) | (dg << 8) | db;
}

// Calls fn with the blend mode as a compile-time constant.
template <class Fn>
void withMode(BlendMode mode, Fn&& fn) {
    switch (mode) {
        case BlendMode::Normal: fn(std::integral_constant<BlendMode, BlendMode::Normal>{}); break;
        case BlendMode::Add: fn(std::integral_constant<BlendMode, BlendMode::Add>{}); break;
        case BlendMode::Subtract: fn(std::integral_constant<BlendMode, BlendMode::Subtract>{}); break;
    }
}

inline std::uint32_t unit(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); }

}  // namespace

int reductionLevel(const Affine& toDevice, float kx, float ky) {
    // Texture pixels per device pixel (by area); each halving of the picture halves
    // it. The level leaves it between 0.75 and 1.5.
    const Affine full = toDevice * Affine{kx, 0, 0, ky, 0, 0};
    const float area = std::fabs(full.a * full.d - full.b * full.c);
    if (!(area > 0) || !std::isfinite(area)) return 0;
    int level = 0;
    for (float f = 1.0f / std::sqrt(area); f >= 1.5f && level < 8; f /= 2) ++level;
    return level;
}

void drawTexture(SDL_Surface* dst, Texture& texture, float sx, float sy, float sw, float sh, float x,
                 float y, float w, float h, const Affine& toDevice, Color modulate, BlendMode mode) {
    if (!dst || w == 0 || h == 0 || sw <= 0 || sh <= 0) return;
    const int level = reductionLevel(toDevice, w / sw, h / sh);
    const PixelBuffer* src = texture.reduced(level);
    if (!src) return;
    if (level > 0) {
        // The same rectangle in the halved picture's pixels.
        const float rx = static_cast<float>(src->width()) / texture.width(),
                    ry = static_cast<float>(src->height()) / texture.height();
        sx *= rx;
        sw *= rx;
        sy *= ry;
        sh *= ry;
    }
    // Texture pixel space -> local -> device, and back.
    const float tx = w / sw, ty = h / sh;
    const Affine texToLocal{tx, 0, 0, ty, x - sx * tx, y - sy * ty};
    const Affine texToDevice = toDevice * texToLocal;
    const Affine deviceToTex = texToDevice.inverse();
    if (deviceToTex.a == 0 && deviceToTex.b == 0 && deviceToTex.c == 0 && deviceToTex.d == 0) return;

    const std::uint32_t mr = unit(modulate.r), mg = unit(modulate.g), mb = unit(modulate.b), ma = unit(modulate.a);
    if (ma == 0) return;
    // Only whole pixels of the rectangle that lie in the picture are ever read.
    const int minU = std::max(0, static_cast<int>(std::floor(sx)));
    const int maxU = std::min(src->width(), static_cast<int>(std::ceil(sx + sw))) - 1;
    const int minV = std::max(0, static_cast<int>(std::floor(sy)));
    const int maxV = std::min(src->height(), static_cast<int>(std::ceil(sy + sh))) - 1;
    if (minU > maxU || minV > maxV) return;
    const std::uint8_t* pixels = src->data();
    const size_t pitch = src->pitch();
    const bool plain = mr == 256 && mg == 256 && mb == 256;
    // Steps in 16.16 fixed point along a row.
    const auto fixedDu = static_cast<std::int64_t>(std::llround(deviceToTex.a * 65536.0));
    const auto fixedDv = static_cast<std::int64_t>(std::llround(deviceToTex.b * 65536.0));

    withMode(mode, [&](auto m) {
        constexpr BlendMode kMode = decltype(m)::value;
        scan(dst, texToDevice, deviceToTex, sx, sy, sx + sw, sy + sh,
             [&](std::uint32_t* row, int first, int end, double us, double vs) {
                 auto u = static_cast<std::int64_t>(std::llround((us + deviceToTex.a * first) * 65536.0));
                 auto v = static_cast<std::int64_t>(std::llround((vs + deviceToTex.b * first) * 65536.0));
                 for (int i = first; i < end; ++i, u += fixedDu, v += fixedDv) {
                     int iu = std::clamp(static_cast<int>(u >> 16), minU, maxU);
                     int iv = std::clamp(static_cast<int>(v >> 16), minV, maxV);
                     const std::uint8_t* p = pixels + static_cast<size_t>(iv) * pitch + static_cast<size_t>(iu) * 4;
                     std::uint32_t a = (p[3] * ma) >> 8;
                     if (a == 0) continue;
                     if (plain) {
                         blend<kMode>(row[i], p[2], p[1], p[0], a);
                     } else {
                         blend<kMode>(row[i], (p[2] * mr) >> 8, (p[1] * mg) >> 8, (p[0] * mb) >> 8, a);
                     }
                 }
             });
    });
}

void fillRect(SDL_Surface* dst, float x, float y, float w, float h, const Affine& toDevice, Color color,
              BlendMode mode) {
    if (!dst || w <= 0 || h <= 0) return;
    const Affine inv = toDevice.inverse();
    if (inv.a == 0 && inv.b == 0 && inv.c == 0 && inv.d == 0) return;
    const std::uint32_t r = std::min(255u, unit(color.r)), g = std::min(255u, unit(color.g)),
                        b = std::min(255u, unit(color.b)), a = std::min(255u, unit(color.a));
    if (a == 0) return;
    withMode(mode, [&](auto m) {
        constexpr BlendMode kMode = decltype(m)::value;
        scan(dst, toDevice, inv, x, y, x + w, y + h, [&](std::uint32_t* row, int first, int end, double, double) {
            for (int i = first; i < end; ++i) blend<kMode>(row[i], r, g, b, a);
        });
    });
}

}  // namespace eng::raster
