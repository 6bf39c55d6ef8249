#pragma once
#include <cstdint>
#include <functional>

namespace eng {

// Everything a scene registers (timers, animations, listeners, audio callbacks)
// belongs to a scope; leaving a scene drops its scope and all of it at once.
using ScopeId = std::uint32_t;
constexpr ScopeId kAppScope = 0;

// Handles returned by the register calls; 0 is never a live handle.
using TimerId = std::uint64_t;
using AnimId = std::uint64_t;
using ListenerId = std::uint64_t;
using HandlerId = std::uint64_t;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

struct Point {
    float x = 0, y = 0;
};

// An upright box from (x0, y0) to (x1, y1).
struct Bounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// 2D affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace eng
