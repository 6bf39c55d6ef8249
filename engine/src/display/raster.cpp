#include "raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#define ENG_RASTER_AVX2 1
#include <immintrin.h>
#endif

#include <atomic>
#include <new>
#include <thread>

namespace eng::raster {

// Compares bytes, not values: 0.0f and -0.0f differ, a NaN equals the same NaN, and each byte of
// the struct takes part.
bool OpKey::operator==(const OpKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }

namespace {

// The AVX2 paths (eight pixels at a time) where the processor has them; they give
// the same pixels as the SSE2 and plain ones.
bool processorHasAvx2() {
#if ENG_RASTER_AVX2
    // Needed before __builtin_cpu_supports if this runs during static initialisation, ahead of the
    // runtime's own CPU detection.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}
std::atomic<bool>& wideWanted() {
    // A local static is initialised on first use, so the switch works even when called from
    // another file's static initialiser.
    static std::atomic<bool> wanted{true};
    return wanted;
}
inline bool wide() {
    // The processor is asked once, but the switch is read on each call, so useWidePaths takes
    // effect between two runs of the same paint. Relaxed order is enough because no other data is
    // published through the flag.
    static const bool has = processorHasAvx2();
    return has && wideWanted().load(std::memory_order_relaxed);
}

}  // namespace

// Reports the processor alone and ignores the switch set by useWidePaths.
bool hasWidePaths() { return processorHasAvx2(); }
// Turning this on cannot force the AVX2 code onto a processor without it, since wide() requires
// both.
void useWidePaths(bool on) { wideWanted().store(on); }

namespace {

// Divides by 255 without a division, rounding down, exact for v up to 65534: 254 gives 0, 255
// gives 1 and 255 * 255 = 65025 gives 255. Products of two bytes, and blends whose weights add up
// to 255, stay within that range.
inline std::uint32_t div255(std::uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

inline std::uint32_t unit256(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); }

// The device pixels that an op's rectangle may cover: the bounds of its corners,
// cut to the frame; false when that is empty.
bool bounds(Op& op, const Affine& toDevice, float u0, float v0, float u1, float v1, int frameW, int frameH) {
    // Written as a negated comparison so that a NaN edge is refused along with an empty or
    // reversed rectangle.
    if (!(u1 > u0) || !(v1 > v0)) return false;
    // All four corners are needed because a turned rectangle can have its extreme x or y at any of
    // them.
    const Point corners[4] = {toDevice.apply({u0, v0}), toDevice.apply({u1, v0}), toDevice.apply({u1, v1}),
                              toDevice.apply({u0, v1})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Converting an infinite value to int is undefined, so such bounds end the draw here.
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return false;
    // The ranges are half open and rounded outwards: minX 3.7 and maxX 10.2 give x0 = 3 and x1 =
    // 11, which is pixels 3 to 10. Limiting to -1 and to the frame size plus 1 before the cast
    // does not alter the result, as both lie outside the frame and are cut again afterwards.
    op.x0 = std::max(0, static_cast<int>(std::floor(std::max(minX, -1.0f))));
    op.x1 = std::min(frameW, static_cast<int>(std::ceil(std::min(maxX, static_cast<float>(frameW) + 1))));
    op.y0 = std::max(0, static_cast<int>(std::floor(std::max(minY, -1.0f))));
    op.y1 = std::min(frameH, static_cast<int>(std::ceil(std::min(maxY, static_cast<float>(frameH) + 1))));
    // The exact rectangle is kept beside the rounded bounds because paint tests pixel centres
    // against it; the bounds alone would include pixels a turned rectangle does not cover.
    op.u0 = u0;
    op.v0 = v0;
    op.u1 = u1;
    op.v1 = v1;
    return op.x0 < op.x1 && op.y0 < op.y1;
}

void fillKey(OpKey& key, const Affine& m, float u0, float v0, float u1, float v1) {
    // The forward transform is recorded, in the order a, b, c, d, tx, ty. Copying its bits
    // unrounded suits the bytewise comparison in OpKey.
    const float t[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    std::memcpy(key.toDevice, t, sizeof t);
    key.rect[0] = u0;
    key.rect[1] = v0;
    key.rect[2] = u1;
    key.rect[3] = v1;
}

// Narrows [first, end) to the steps i with lo <= start + step * i < hi.
void limit(double start, double step, double lo, double hi, int span, int& first, int& end) {
    // A zero step means the coordinate is constant along the row, so either the whole range stays
    // or none of it does; dividing would give infinities.
    if (step == 0) {
        if (start < lo || start >= hi) end = first;  // no pixel of the row
        return;
    }
    // t1 and t2 are where the coordinate crosses lo and hi. With start 0.5, step 1 and the range
    // 0..4 they are -0.5 and 3.5, giving steps 0 to 3. A falling coordinate meets hi first, so the
    // roles swap and floor + 1 keeps lo included and hi excluded: start 3.5 with step -1 also
    // gives steps 0 to 3.
    const double t1 = (lo - start) / step, t2 = (hi - start) / step;
    const double a = step > 0 ? std::ceil(t1) : std::floor(t2) + 1;
    const double b = step > 0 ? std::ceil(t2) : std::floor(t1) + 1;
    // Clamped while still double, because a tiny step makes quotients too large for an int. Taking
    // max and min with the incoming values lets two calls, one for each axis, intersect their
    // ranges.
    first = std::max(first, static_cast<int>(std::clamp(a, 0.0, static_cast<double>(span))));
    end = std::min(end, static_cast<int>(std::clamp(b, 0.0, static_cast<double>(span))));
}

// std::llround(x * 65536), 16.16 fixed point, without the library call: the
// same value, halves rounded away from zero.
inline std::int64_t fixed16(double x) {
    const double s = x * 65536.0;
    if (!(std::fabs(s) < 4.0e18)) return std::llround(s);
    const auto whole = static_cast<std::int64_t>(s);     // towards zero
    const double part = s - static_cast<double>(whole);  // exact
    return part >= 0.5 ? whole + 1 : part <= -0.5 ? whole - 1 : whole;
}

// An upright scaled draw is placed to a quarter of a device pixel across: where
// its picture's left edge (u = 0) lies on the device, in quarters of a pixel.
constexpr int kPlaces = 4;
bool quarterPlace(const Affine& m, std::int64_t& quarters) {
    if (m.a == 0 || m.b != 0 || m.c != 0) return false;
    const double q = -static_cast<double>(m.tx) / m.a * kPlaces;
    if (!(std::fabs(q) < 1e12)) return false;
    quarters = std::llround(q);
    return true;
}

// An upright draw's steps along a row in 16.16 fixed point: column x samples
// u = originU + stepU * x. A draw placed to a quarter pixel has them worked out
// from the whole pixel `at` where it is placed, so that the same draw a whole
// pixel further on samples the same u one column further on: its rows sampled
// at a place serve it at every whole pixel with the same quarter.
void uprightSteps(const Affine& m, std::int64_t& stepU, std::int64_t& originU, int& at) {
    stepU = fixed16(m.a);
    std::int64_t quarters = 0;
    if (!quarterPlace(m, quarters) || std::llabs(quarters) > (std::int64_t{1} << 40)) {
        at = 0;
        originU = fixed16(m.a * 0.5 + m.tx);
        return;
    }
    const std::int64_t whole = quarters >= 0 ? quarters / kPlaces : -((-quarters + kPlaces - 1) / kPlaces);
    const auto part = static_cast<double>(quarters - whole * kPlaces) / kPlaces;
    // u at device x = whole + 0.5 (a pixel's centre) is a * (0.5 - part).
    originU = fixed16(m.a * (0.5 - part)) - stepU * whole;
    at = static_cast<int>(std::clamp<std::int64_t>(whole, -(1 << 30), 1 << 30));
}

// ---- blending runs of pixels onto the (opaque) frame ----

// What a draw multiplies its pixels by: colours by (r, g, b)/256, alpha by a/256.
struct Tint {
    std::uint32_t r = 256, g = 256, b = 256, a = 256;
    explicit Tint(const Op& op) : r(op.r), g(op.g), b(op.b), a(op.a) {}
    Tint() = default;
};

#if ENG_RASTER_AVX2
#define ENG_WIDE __attribute__((target("avx2"))) inline

// The lanes of the eight pixels from k on that lie before n.
ENG_WIDE __m256i lanesBefore(int n, int k) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n - k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
// Eight pixels loaded, or those of `lanes` where fewer are left (the others 0) ...
ENG_WIDE __m256i loadUpTo(const std::uint32_t* p, bool whole, __m256i lanes) {
    return whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
                 : _mm256_maskload_epi32(reinterpret_cast<const int*>(p), lanes);
}
// ... and stored likewise.
ENG_WIDE void storeLanes(std::uint32_t* p, bool whole, __m256i lanes, __m256i pixels) {
    if (whole) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), pixels);
    else _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanes, pixels);
}

// The source's colour times alpha plus the frame's times (255 - alpha), / 255 rounded.
ENG_WIDE __m256i straightOverWide(__m256i s16, __m256i d16, __m256i a16) {
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(s16, a16),
                                       _mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a16)));
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// Straight-alpha source over the frame, untinted but for its alpha (of 256),
// eight pixels at a time, as blendStraight()'s SSE2 loop does four; returns how
// many it painted.
__attribute__((target("avx2"))) int blendStraightWide(std::uint32_t* d, const std::uint32_t* s, int n,
                                                      std::uint32_t alpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i ma = _mm256_set1_epi32(static_cast<int>(alpha));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i sa = _mm256_srli_epi32(sv, 24);
        if (alpha == 256) {
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue;
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, _mm256_set1_epi32(255))) == -1) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(sv, full));
                continue;
            }
        }
        __m256i a = _mm256_srli_epi32(_mm256_mullo_epi16(sa, ma), 8);
        a = _mm256_or_si256(a, _mm256_slli_epi32(a, 8));
        a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i lo = straightOverWide(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), _mm256_unpacklo_epi8(a, zero));
        const __m256i hi = straightOverWide(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), _mm256_unpackhi_epi8(a, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(_mm256_packus_epi16(lo, hi), full));
    }
    return i;
}

#endif

// Straight-alpha BGRA source pixels, tinted.
template <BlendMode Mode>
void blendStraight(std::uint32_t* d, const std::uint32_t* s, int n, const Tint& op) {
    const bool plain = op.r == 256 && op.g == 256 && op.b == 256;
    int i = 0;
#if ENG_RASTER_AVX2
    if constexpr (Mode == BlendMode::Normal)
        if (plain && wide()) i = blendStraightWide(d, s, n, op.a);
#endif
#if defined(__SSE2__)
    if constexpr (Mode == BlendMode::Normal) {
        if (plain) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i ma = _mm_set1_epi32(static_cast<int>(op.a));
            const __m128i full = _mm_set1_epi32(static_cast<int>(0xff000000u));
            const __m128i c255 = _mm_set1_epi16(255), one = _mm_set1_epi16(1);
            for (; i + 4 <= n; i += 4) {
                const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                const __m128i sa = _mm_srli_epi32(sv, 24);
                if (op.a == 256) {
                    const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero));
                    if (clear == 0xffff) continue;
                    const int solid = _mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_set1_epi32(255)));
                    if (solid == 0xffff) {
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(sv, full));
                        continue;
                    }
                }
                // The alpha of each pixel in every byte of its word.
                __m128i a = _mm_srli_epi32(_mm_mullo_epi16(sa, ma), 8);
                a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
                a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
                const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
                auto half = [&](__m128i s16, __m128i d16, __m128i a16) {
                    __m128i x = _mm_add_epi16(_mm_mullo_epi16(s16, a16), _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a16)));
                    // x / 255, rounded as div255 does.
                    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
                };
                const __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(a, zero));
                const __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(a, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), full));
            }
        }
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t p = s[i];
        const std::uint32_t a = ((p >> 24) * op.a) >> 8;
        if (a == 0) continue;
        std::uint32_t sb = p & 0xff, sg = (p >> 8) & 0xff, sr = (p >> 16) & 0xff;
        if (!plain) {
            sb = (sb * op.b) >> 8;
            sg = (sg * op.g) >> 8;
            sr = (sr * op.r) >> 8;
        }
        std::uint32_t& q = d[i];
        if (Mode == BlendMode::Normal && a == 255) {
            q = 0xff000000u | (sr << 16) | (sg << 8) | sb;
            continue;
        }
        std::uint32_t db = q & 0xff, dg = (q >> 8) & 0xff, dr = (q >> 16) & 0xff;
        if constexpr (Mode == BlendMode::Normal) {
            db = div255(sb * a + db * (255 - a));
            dg = div255(sg * a + dg * (255 - a));
            dr = div255(sr * a + dr * (255 - a));
        } else if constexpr (Mode == BlendMode::Add) {
            db = std::min(255u, db + div255(sb * a));
            dg = std::min(255u, dg + div255(sg * a));
            dr = std::min(255u, dr + div255(sr * a));
        } else {
            db -= std::min(db, div255(sb * a));
            dg -= std::min(dg, div255(sg * a));
            dr -= std::min(dr, div255(sr * a));
        }
        q = 0xff000000u | (dr << 16) | (dg << 8) | db;
    }
}

// Premultiplied BGRA source pixels (from filtered sampling), modulated likewise.
#if ENG_RASTER_AVX2
// The frame's colour times (255 - alpha) / 255, rounded, plus the premultiplied source.
ENG_WIDE __m256i overWide(__m256i s16, __m256i d16, __m256i a16) {
    const __m256i x = _mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a16));
    const __m256i dd = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
    return _mm256_adds_epu16(s16, dd);
}

// Premultiplied source over the frame, unmodulated, eight pixels at a time, as
// the SSE2 loop below does four; returns how many it painted.
__attribute__((target("avx2"))) int blendPremultipliedWide(std::uint32_t* d, const std::uint32_t* s, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i sa = _mm256_srli_epi32(sv, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue;
        // Eight opaque samples replace the frame's pixels.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, _mm256_set1_epi32(255))) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);
            continue;
        }
        __m256i a = _mm256_or_si256(sa, _mm256_slli_epi32(sa, 8));
        a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i lo = overWide(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), _mm256_unpacklo_epi8(a, zero));
        const __m256i hi = overWide(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), _mm256_unpackhi_epi8(a, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(_mm256_packus_epi16(lo, hi), full));
    }
    return i;
}

// Premultiplied source over the frame, tinted (colours times mb, mg, mr and alpha
// times ma, each of 65536 and 256), eight pixels at a time with the arithmetic
// of blendPremultiplied()'s loop; returns how many it painted.
__attribute__((target("avx2"))) int blendPremultipliedTintedWide(std::uint32_t* d, const std::uint32_t* s, int n,
                                                                 std::uint32_t mb, std::uint32_t mg, std::uint32_t mr,
                                                                 std::uint32_t ma) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i byte = _mm256_set1_epi32(255), one = _mm256_set1_epi32(1);
    const __m256i full = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i wa = _mm256_set1_epi32(static_cast<int>(ma));
    const __m256i w[3] = {_mm256_set1_epi32(static_cast<int>(mb)), _mm256_set1_epi32(static_cast<int>(mg)),
                          _mm256_set1_epi32(static_cast<int>(mr))};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i a = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(sv, 24), wa), 8);
        const __m256i clear = _mm256_cmpeq_epi32(a, zero);
        if (_mm256_movemask_epi8(clear) == -1) continue;
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i keep = _mm256_sub_epi32(byte, a);
        __m256i out = full;
        for (int c = 0; c < 3; ++c) {
            const __m256i sc = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(sv, 8 * c), byte), w[c]), 16);
            const __m256i x = _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(dv, 8 * c), byte), keep);
            const __m256i dc = _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(x, one), _mm256_srli_epi32(x, 8)), 8);
            out = _mm256_or_si256(out, _mm256_slli_epi32(_mm256_min_epu32(_mm256_add_epi32(sc, dc), byte), 8 * c));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(out, dv, clear));
    }
    return i;
}
#endif

template <BlendMode Mode>
void blendPremultiplied(std::uint32_t* d, const std::uint32_t* s, int n, const Tint& op) {
    const std::uint32_t mb = op.b * op.a, mg = op.g * op.a, mr = op.r * op.a;  // 65536 = 1
    int i = 0;
#if ENG_RASTER_AVX2
    if constexpr (Mode == BlendMode::Normal)
        if (wide()) {
            if (op.r == 256 && op.g == 256 && op.b == 256 && op.a == 256) i = blendPremultipliedWide(d, s, n);
            else i = blendPremultipliedTintedWide(d, s, n, mb, mg, mr, op.a);
        }
#endif
#if defined(__SSE2__)
    if constexpr (Mode == BlendMode::Normal) {
        if (op.r == 256 && op.g == 256 && op.b == 256 && op.a == 256) {
            const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), one = _mm_set1_epi16(1);
            const __m128i full = _mm_set1_epi32(static_cast<int>(0xff000000u));
            for (; i + 4 <= n; i += 4) {
                const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                const __m128i sa = _mm_srli_epi32(sv, 24);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xffff) continue;
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_set1_epi32(255))) == 0xffff) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
                    continue;
                }
                __m128i a = _mm_or_si128(sa, _mm_slli_epi32(sa, 8));
                a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
                const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
                auto half = [&](__m128i s16, __m128i d16, __m128i a16) {
                    const __m128i x = _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a16));
                    const __m128i dd = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
                    return _mm_adds_epu16(s16, dd);
                };
                const __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(a, zero));
                const __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(a, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), full));
            }
        }
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t p = s[i];
        const std::uint32_t a = ((p >> 24) * op.a) >> 8;
        if (a == 0) continue;
        const std::uint32_t sb = ((p & 0xff) * mb) >> 16, sg = (((p >> 8) & 0xff) * mg) >> 16,
                            sr = (((p >> 16) & 0xff) * mr) >> 16;
        std::uint32_t& q = d[i];
        std::uint32_t db = q & 0xff, dg = (q >> 8) & 0xff, dr = (q >> 16) & 0xff;
        if constexpr (Mode == BlendMode::Normal) {
            db = std::min(255u, sb + div255(db * (255 - a)));
            dg = std::min(255u, sg + div255(dg * (255 - a)));
            dr = std::min(255u, sr + div255(dr * (255 - a)));
        } else if constexpr (Mode == BlendMode::Add) {
            db = std::min(255u, db + sb);
            dg = std::min(255u, dg + sg);
            dr = std::min(255u, dr + sr);
        } else {
            db -= std::min(db, sb);
            dg -= std::min(dg, sg);
            dr -= std::min(dr, sr);
        }
        q = 0xff000000u | (dr << 16) | (dg << 8) | db;
    }
}

template <class Fn>
void withMode(BlendMode mode, Fn&& fn) {
    // Turns the run-time mode into a type, so the per-pixel loops are compiled for one mode and
    // the choice is made once per paint. The callback reads it back through decltype(mode)::value;
    // a value outside these three paints nothing.
    switch (mode) {
        case BlendMode::Normal: fn(std::integral_constant<BlendMode, BlendMode::Normal>{}); break;
        case BlendMode::Add: fn(std::integral_constant<BlendMode, BlendMode::Add>{}); break;
        case BlendMode::Subtract: fn(std::integral_constant<BlendMode, BlendMode::Subtract>{}); break;
    }
}

inline Tap tapAt(std::int64_t pos, int lo, int hi) {
    const std::int64_t p = pos - 32768;  // from the pixel centre
    const int i = static_cast<int>(p >> 16);
    return {std::clamp(i, lo, hi), std::clamp(i + 1, lo, hi), static_cast<std::uint32_t>((p >> 8) & 255)};
}

#if defined(__SSE2__)
// Two straight-alpha taps of a row (x: both in 16-bit lanes, the first in lanes
// 0..3) premultiplied and mixed along the row by the second's weight f: the
// half sample in lanes 0..3.
inline __m128i alongRowLanes(__m128i x, std::uint32_t f) {
    // Colours times alpha / 255; alpha itself stays.
    const __m128i keepAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xff), 0xff);
    a = _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi16(keepAlpha, _mm_set1_epi16(255)), a), keepAlpha);
    __m128i m = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(128));
    const __m128i premultiplied = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 8);
    const __m128i wu = _mm_set_epi16(static_cast<short>(f), static_cast<short>(f), static_cast<short>(f),
                                     static_cast<short>(f), static_cast<short>(256 - f), static_cast<short>(256 - f),
                                     static_cast<short>(256 - f), static_cast<short>(256 - f));
    m = _mm_mullo_epi16(premultiplied, wu);
    return _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
}

// Two pixels in the 16-bit lanes alongRowLanes() takes.
inline __m128i tapPair(std::uint32_t p0, std::uint32_t p1) {
    return _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p0)), _mm_cvtsi32_si128(static_cast<int>(p1))),
        _mm_setzero_si128());
}
#endif

// Bilinear sample of straight-alpha pixels, weighted by alpha, as premultiplied
// BGRA: each tap premultiplied, then mixed along the row and down the column.
inline std::uint32_t bilinear(const std::uint32_t* r0, const std::uint32_t* r1, const Tap& u, std::uint32_t fv) {
#if defined(__SSE2__)
    const __m128i h0 = alongRowLanes(tapPair(r0[u.i0], r0[u.i1]), u.f);
    const __m128i h1 = alongRowLanes(tapPair(r1[u.i0], r1[u.i1]), u.f);
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(h0, _mm_set1_epi16(static_cast<short>(256 - fv))),
                                    _mm_mullo_epi16(h1, _mm_set1_epi16(static_cast<short>(fv))));
    const __m128i out = _mm_srli_epi16(v, 8);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, _mm_setzero_si128())));
#else
    const std::uint32_t taps[4] = {r0[u.i0], r0[u.i1], r1[u.i0], r1[u.i1]};
    const std::uint32_t w[4] = {(256 - u.f) * (256 - fv), u.f * (256 - fv), (256 - u.f) * fv, u.f * fv};
    std::uint32_t acc[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t p = taps[k], a = p >> 24;
        for (int c = 0; c < 3; ++c) acc[c] += div255(((p >> (8 * c)) & 255) * a) * w[k];
        acc[3] += a * w[k];
    }
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out |= std::min(255u, acc[c] >> 16) << (8 * c);
    return out;
#endif
}

#if ENG_RASTER_AVX2
// Colours times alpha / 255 (rounded), alpha itself kept: two pixels per lane half.
ENG_WIDE __m256i premultiplyWide(__m256i x) {
    const __m256i keepAlpha = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xff), 0xff);
    a = _mm256_or_si256(_mm256_andnot_si256(_mm256_cmpeq_epi16(keepAlpha, _mm256_set1_epi16(255)), a), keepAlpha);
    const __m256i m = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(m, _mm256_srli_epi16(m, 8)), 8);
}

// Two premultiplied taps of a row mixed by the second's weight w1 (of 256) ...
ENG_WIDE __m256i mixAlongWide(__m256i p0, __m256i p1, __m256i w1) {
    const __m256i w0 = _mm256_sub_epi16(_mm256_set1_epi16(256), w1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(p0, w0), _mm256_mullo_epi16(p1, w1)), 8);
}
// ... and two straight ones.
ENG_WIDE __m256i alongRowWide(__m256i p0, __m256i p1, __m256i w1) {
    return mixAlongWide(premultiplyWide(p0), premultiplyWide(p1), w1);
}

ENG_WIDE __m256i downWide(__m256i h0, __m256i h1, __m256i w0, __m256i w1) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(h0, w0), _mm256_mullo_epi16(h1, w1)), 8);
}

// Eight pixels' weights, each in its four lanes, in the order the unpacking
// leaves the pixels: 0, 1 | 4, 5 low, 2, 3 | 6, 7 high.
ENG_WIDE void spread(__m256i f, __m256i& lo, __m256i& hi) {
    __m256i f16 = _mm256_packus_epi32(f, f);
    f16 = _mm256_unpacklo_epi16(f16, f16);
    lo = _mm256_unpacklo_epi32(f16, f16);
    hi = _mm256_unpackhi_epi32(f16, f16);
}

// The weights of eight column taps, and the pixels of a row at their first
// (i0) or second (i1) texture pixels.
ENG_WIDE __m256i weightsOf(const Tap* t) {
    return _mm256_setr_epi32(static_cast<int>(t[0].f), static_cast<int>(t[1].f), static_cast<int>(t[2].f),
                             static_cast<int>(t[3].f), static_cast<int>(t[4].f), static_cast<int>(t[5].f),
                             static_cast<int>(t[6].f), static_cast<int>(t[7].f));
}
ENG_WIDE __m256i firstTaps(const int* row, const Tap* t) {
    return _mm256_setr_epi32(row[t[0].i0], row[t[1].i0], row[t[2].i0], row[t[3].i0], row[t[4].i0], row[t[5].i0],
                             row[t[6].i0], row[t[7].i0]);
}
ENG_WIDE __m256i secondTaps(const int* row, const Tap* t) {
    return _mm256_setr_epi32(row[t[0].i1], row[t[1].i1], row[t[2].i1], row[t[3].i1], row[t[4].i1], row[t[5].i1],
                             row[t[6].i1], row[t[7].i1]);
}

template <bool Premultiplied>
ENG_WIDE __m256i alongTapsWide(__m256i p0, __m256i p1, __m256i w1) {
    if constexpr (Premultiplied) return mixAlongWide(p0, p1, w1);
    else return alongRowWide(p0, p1, w1);
}

// Eight pixels' four taps, the first and second of the row above (a00, a01) and
// below (a10, a11), premultiplied or not, mixed along the rows by the u weights
// (spread: fuLo, fuHi) and down the column by the v weights of the row above and
// below (each spread: lo and hi halves).
template <bool Premultiplied>
ENG_WIDE __m256i mixTaps(__m256i a00, __m256i a01, __m256i a10, __m256i a11, __m256i fuLo, __m256i fuHi,
                         __m256i v0Lo, __m256i v1Lo, __m256i v0Hi, __m256i v1Hi) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo =
        downWide(alongTapsWide<Premultiplied>(_mm256_unpacklo_epi8(a00, zero), _mm256_unpacklo_epi8(a01, zero), fuLo),
                 alongTapsWide<Premultiplied>(_mm256_unpacklo_epi8(a10, zero), _mm256_unpacklo_epi8(a11, zero), fuLo),
                 v0Lo, v1Lo);
    const __m256i hi =
        downWide(alongTapsWide<Premultiplied>(_mm256_unpackhi_epi8(a00, zero), _mm256_unpackhi_epi8(a01, zero), fuHi),
                 alongTapsWide<Premultiplied>(_mm256_unpackhi_epi8(a10, zero), _mm256_unpackhi_epi8(a11, zero), fuHi),
                 v0Hi, v1Hi);
    return _mm256_packus_epi16(lo, hi);
}

// Eight pixels stored, or the first `left` of them where fewer are left: the
// lanes past the end are sampled (their taps are kept inside the readable
// pixels) but not kept.
ENG_WIDE void storeUpTo(std::uint32_t* out, int left, __m256i pixels) {
    if (left >= 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), pixels);
        return;
    }
    alignas(32) std::uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), pixels);
    std::memcpy(out, lanes, static_cast<size_t>(left) * 4);
}

// bilinear() for eight pixels of a row at a time, with the same arithmetic in
// sixteen lanes: the column taps c, the row pair r0, r1 and its weight fv. Samples
// all n into out; the taps past n up to the next eight are read (the caller's
// have them) but not stored.
__attribute__((target("avx2"))) int bilinearRowWide(const std::uint32_t* r0, const std::uint32_t* r1, const Tap* c,
                                                    int n, std::uint32_t fv, std::uint32_t* out) {
    const __m256i wv1 = _mm256_set1_epi16(static_cast<short>(fv)), wv0 = _mm256_set1_epi16(static_cast<short>(256 - fv));
    const auto* row0 = reinterpret_cast<const int*>(r0);
    const auto* row1 = reinterpret_cast<const int*>(r1);
    int k = 0;
    for (; k < n; k += 8) {
        const Tap* t = c + k;
        const __m256i p00 = firstTaps(row0, t), p01 = secondTaps(row0, t);
        const __m256i p10 = firstTaps(row1, t), p11 = secondTaps(row1, t);
        __m256i fLo, fHi;
        spread(weightsOf(t), fLo, fHi);
        storeUpTo(out + k, n - k, mixTaps<false>(p00, p01, p10, p11, fLo, fHi, wv0, wv1, wv0, wv1));
    }
    return n;
}

// tapAt() for the eight positions p + step * j (j = 0 .. 7): their first pixels
// i0 (and i1 = i0 + 1), kept in [lo, hi], and their weights.
struct WideTaps {
    __m256i i0, i1, f;
    __m256i pair;  // the first of two neighbours read together: i0 kept in [lo - 1, hi]
};
ENG_WIDE WideTaps tapsWide(std::int64_t pos, std::int64_t step, int lo, int hi) {
    const std::int64_t p = pos - 32768;
    // p >> 16 and the low 16 bits apart, so that the eight steps stay in 32 bits.
    const auto whole = static_cast<int>(std::clamp<std::int64_t>(p >> 16, -(1 << 29), 1 << 29));
    const __m256i low = _mm256_add_epi32(
        _mm256_set1_epi32(static_cast<int>(p & 0xffff)),
        _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(step)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    const __m256i i = _mm256_add_epi32(_mm256_set1_epi32(whole), _mm256_srai_epi32(low, 16));
    const __m256i l = _mm256_set1_epi32(lo), h = _mm256_set1_epi32(hi);
    const __m256i next = _mm256_add_epi32(i, _mm256_set1_epi32(1));
    return {_mm256_min_epi32(_mm256_max_epi32(i, l), h), _mm256_min_epi32(_mm256_max_epi32(next, l), h),
            _mm256_and_si256(_mm256_srai_epi32(low, 8), _mm256_set1_epi32(255)),
            _mm256_min_epi32(_mm256_max_epi32(i, _mm256_sub_epi32(l, _mm256_set1_epi32(1))), h)};
}

// A turned draw's eight samples from their taps: the first and second taps of
// the row above (a00, a01) and below (a10, a11), premultiplied or not; eight
// whose taps are all clear sample clear.
template <bool Premultiplied>
ENG_WIDE __m256i turnedSamples(__m256i a00, __m256i a01, __m256i a10, __m256i a11, const WideTaps& tu,
                               const WideTaps& tv) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i any = _mm256_srli_epi32(_mm256_or_si256(_mm256_or_si256(a00, a01), _mm256_or_si256(a10, a11)), 24);
    if (_mm256_testz_si256(any, any)) return zero;
    __m256i fuLo, fuHi, fvLo, fvHi;
    spread(tu.f, fuLo, fuHi);
    spread(tv.f, fvLo, fvHi);
    const __m256i c256 = _mm256_set1_epi16(256);
    return mixTaps<Premultiplied>(a00, a01, a10, a11, fuLo, fuHi, _mm256_sub_epi16(c256, fvLo), fvLo,
                                  _mm256_sub_epi16(c256, fvHi), fvHi);
}

// The two neighbours at each of eight indices (into rows of 32-bit pixels from
// base), gathered as pairs: the firsts and the seconds.
ENG_WIDE void gatherPairs(const int* base, __m256i index, __m256i& first, __m256i& second) {
    // Pixels 0, 1, 4, 5 and 2, 3, 6, 7, so that the pairs' halves come out in order.
    const __m256i order = _mm256_permute4x64_epi64(index, _MM_SHUFFLE(3, 1, 2, 0));
    const auto* pairs = reinterpret_cast<const long long*>(base);
    const __m256 a = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(order), 4));
    const __m256 b = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(order, 1), 4));
    first = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    second = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}

// A turned draw's four taps for eight pixels, gathered from its part
// premultiplied (rows `words` apart, a pixel's pair at its row times words plus
// its pair's column less `start`).
ENG_WIDE void gatherTaps(const int* base, __m256i words, __m256i start, const WideTaps& tu, const WideTaps& tv,
                         __m256i& a00, __m256i& a01, __m256i& a10, __m256i& a11) {
    const __m256i column = _mm256_sub_epi32(tu.pair, start);
    gatherPairs(base, _mm256_add_epi32(_mm256_mullo_epi32(tv.i0, words), column), a00, a01);
    gatherPairs(base, _mm256_add_epi32(_mm256_mullo_epi32(tv.i1, words), column), a10, a11);
}

// bilinear() for eight pixels of a turned draw at a time, each with its own
// taps (stepping u and v from the first), with the same arithmetic. Where the
// shape has the source's part premultiplied, with its edge columns repeated
// either side, each pair of taps along a row is read at once from it. Samples
// all n into out, or none where the steps are too long for it.
__attribute__((target("avx2"))) int bilinearTurnedWide(const Op& op, std::int64_t u, std::int64_t v,
                                                       std::int64_t stepU, std::int64_t stepV, int n,
                                                       std::uint32_t* out) {
    // Eight steps must stay within 32 bits.
    if (std::abs(stepU) > (1 << 27) || std::abs(stepV) > (1 << 27)) return 0;
    int k = 0;
    if (op.shape && !op.shape->premultiplied.empty()) {
        const Shape& shape = *op.shape;
        const int* base = reinterpret_cast<const int*>(shape.premultiplied.data());
        const int stride = shape.columns + 2;
        const __m256i words = _mm256_set1_epi32(stride);
        // Where a pixel's pair starts: its row in the part, its column from the repeated one before the first.
        const __m256i start = _mm256_set1_epi32(shape.firstRow * stride + shape.firstColumn - 1);
        // Turned so little (and scaled so little) that eight pixels mostly read
        // one pair of rows and eight pairs running along them: those rows are
        // read straight and each lane's pair picked from them, the same pixels
        // as gathered, for less.
        if (std::abs(stepV) * 16 < 65536 && std::abs(stepU) * 7 < 8 * 65536) {
            // A tap's first pixel, before it is kept inside the readable ones.
            const auto firstTap = [](std::int64_t pos) { return (pos - 32768) >> 16; };
            const auto inside = [](std::int64_t i, int lo, int hi) { return static_cast<int>(std::clamp<std::int64_t>(i, lo, hi)); };
            for (; k < n; k += 8) {
                const std::int64_t uk = u + stepU * k, vk = v + stepV * k;
                const WideTaps tu = tapsWide(uk, stepU, op.minU, op.maxU);
                const WideTaps tv = tapsWide(vk, stepV, op.minV, op.maxV);
                const std::int64_t r = firstTap(vk);
                const int c0 = inside(firstTap(uk), op.minU - 1, op.maxU), c7 = inside(firstTap(uk + 7 * stepU), op.minU - 1, op.maxU);
                const int c = std::min(c0, c7);
                __m256i a00, a01, a10, a11;
                if (r == firstTap(vk + 7 * stepV) && std::max(c0, c7) - c <= 7) {
                    const std::uint32_t* at = shape.premultiplied.data() + (c - shape.firstColumn + 1);
                    const std::uint32_t* above = at + static_cast<size_t>(inside(r, op.minV, op.maxV) - shape.firstRow) * stride;
                    const std::uint32_t* below = at + static_cast<size_t>(inside(r + 1, op.minV, op.maxV) - shape.firstRow) * stride;
                    const __m256i pick = _mm256_sub_epi32(tu.pair, _mm256_set1_epi32(c));
                    a00 = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(above)), pick);
                    a01 = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(above + 1)), pick);
                    a10 = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(below)), pick);
                    a11 = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(below + 1)), pick);
                } else {
                    gatherTaps(base, words, start, tu, tv, a00, a01, a10, a11);
                }
                storeUpTo(out + k, n - k, turnedSamples<true>(a00, a01, a10, a11, tu, tv));
            }
            return n;
        }
        for (; k < n; k += 8) {
            const WideTaps tu = tapsWide(u + stepU * k, stepU, op.minU, op.maxU);
            const WideTaps tv = tapsWide(v + stepV * k, stepV, op.minV, op.maxV);
            __m256i a00, a01, a10, a11;
            gatherTaps(base, words, start, tu, tv, a00, a01, a10, a11);
            storeUpTo(out + k, n - k, turnedSamples<true>(a00, a01, a10, a11, tu, tv));
        }
        return n;
    }
    const auto* base = reinterpret_cast<const int*>(op.source.data);
    const __m256i words = _mm256_set1_epi32(static_cast<int>(op.source.pitch / 4));
    for (; k < n; k += 8) {
        const WideTaps tu = tapsWide(u + stepU * k, stepU, op.minU, op.maxU);
        const WideTaps tv = tapsWide(v + stepV * k, stepV, op.minV, op.maxV);
        const __m256i row0 = _mm256_mullo_epi32(tv.i0, words), row1 = _mm256_mullo_epi32(tv.i1, words);
        const __m256i a00 = _mm256_i32gather_epi32(base, _mm256_add_epi32(row0, tu.i0), 4);
        const __m256i a01 = _mm256_i32gather_epi32(base, _mm256_add_epi32(row0, tu.i1), 4);
        const __m256i a10 = _mm256_i32gather_epi32(base, _mm256_add_epi32(row1, tu.i0), 4);
        const __m256i a11 = _mm256_i32gather_epi32(base, _mm256_add_epi32(row1, tu.i1), 4);
        storeUpTo(out + k, n - k, turnedSamples<false>(a00, a01, a10, a11, tu, tv));
    }
    return n;
}

// A row's taps mixed along it (the first half of bilinearRowWide) for eight
// columns at a time, all n of them: the taps past n up to the next eight are
// read (the caller's have them) but not stored.
// The row's pixels are premultiplied already where Premultiplied is true.
template <bool Premultiplied>
__attribute__((target("avx2"))) int alongRowsWide(const std::uint32_t* r, const Tap* c, int n, std::uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const auto* row = reinterpret_cast<const int*>(r);
    int k = 0;
    for (; k < n; k += 8) {
        const Tap* t = c + k;
        const __m256i p0 = firstTaps(row, t), p1 = secondTaps(row, t);
        __m256i fLo, fHi;
        spread(weightsOf(t), fLo, fHi);
        const __m256i lo =
            alongTapsWide<Premultiplied>(_mm256_unpacklo_epi8(p0, zero), _mm256_unpacklo_epi8(p1, zero), fLo);
        const __m256i hi =
            alongTapsWide<Premultiplied>(_mm256_unpackhi_epi8(p0, zero), _mm256_unpackhi_epi8(p1, zero), fHi);
        storeUpTo(out + k, n - k, _mm256_packus_epi16(lo, hi));
    }
    return n;
}

// Two sampled rows mixed down the column (the second half), eight at a time.
__attribute__((target("avx2"))) int downRowsWide(const std::uint32_t* h0, const std::uint32_t* h1, int n,
                                                 std::uint32_t fv, std::uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wv1 = _mm256_set1_epi16(static_cast<short>(fv)), wv0 = _mm256_set1_epi16(static_cast<short>(256 - fv));
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h0 + k));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h1 + k));
        const __m256i lo = downWide(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), wv0, wv1);
        const __m256i hi = downWide(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), wv0, wv1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_packus_epi16(lo, hi));
    }
    return k;
}

// Two sampled rows mixed down the column and laid over the frame's pixels d,
// untinted, in one pass: downRowsWide() then blendPremultipliedWide(), with their
// arithmetic, all n (the last fewer than eight loaded and stored masked).
__attribute__((target("avx2"))) void downOverWide(std::uint32_t* d, const std::uint32_t* h0, const std::uint32_t* h1,
                                                  int n, std::uint32_t fv) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i solid = _mm256_set1_epi32(255);
    const __m256i wv1 = _mm256_set1_epi16(static_cast<short>(fv)), wv0 = _mm256_set1_epi16(static_cast<short>(256 - fv));
    for (int k = 0; k < n; k += 8) {
        const bool whole = k + 8 <= n;
        const __m256i lanes = lanesBefore(n, k);
        const __m256i a = loadUpTo(h0 + k, whole, lanes), b = loadUpTo(h1 + k, whole, lanes);
        const __m256i sv = _mm256_packus_epi16(downWide(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), wv0, wv1),
                                               downWide(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), wv0, wv1));
        const __m256i sa = _mm256_srli_epi32(sv, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue;
        __m256i out;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, solid)) == -1) {
            out = sv;
        } else {
            __m256i al = _mm256_or_si256(sa, _mm256_slli_epi32(sa, 8));
            al = _mm256_or_si256(al, _mm256_slli_epi32(al, 16));
            const __m256i dv = loadUpTo(d + k, whole, lanes);
            const __m256i lo = overWide(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), _mm256_unpacklo_epi8(al, zero));
            const __m256i hi = overWide(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), _mm256_unpackhi_epi8(al, zero));
            out = _mm256_or_si256(_mm256_packus_epi16(lo, hi), full);
        }
        storeLanes(d + k, whole, lanes, out);
    }
}
#endif

#if defined(__SSE2__)
// The halves of bilinear() apart, with its arithmetic: two taps of a row mixed
// along it, premultiplied ...
inline std::uint32_t alongRow(std::uint32_t p0, std::uint32_t p1, std::uint32_t f) {
    return static_cast<std::uint32_t>(
        _mm_cvtsi128_si32(_mm_packus_epi16(alongRowLanes(tapPair(p0, p1), f), _mm_setzero_si128())));
}

// ... and two such samples mixed down the column, four pixels at a time.
void downRows(const std::uint32_t* h0, const std::uint32_t* h1, int n, std::uint32_t fv, std::uint32_t* out) {
    int k = 0;
#if ENG_RASTER_AVX2
    if (wide()) k = downRowsWide(h0, h1, n, fv, out);
#endif
    const __m128i zero = _mm_setzero_si128();
    const __m128i wv1 = _mm_set1_epi16(static_cast<short>(fv)), wv0 = _mm_set1_epi16(static_cast<short>(256 - fv));
    auto down = [&](__m128i a, __m128i b) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wv0), _mm_mullo_epi16(b, wv1)), 8);
    };
    for (; k + 4 <= n; k += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h0 + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h1 + k));
        const __m128i lo = down(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = down(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
    }
    for (; k < n; ++k) {
        const __m128i lo = down(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(h0[k])), zero),
                                _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(h1[k])), zero));
        out[k] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lo, zero)));
    }
}
#endif

// Where a row of a draw starts, at device x 0 of row centre cy, in its texture's units.
inline double rowStartU(const Affine& m, double cy) { return m.a * 0.5 + m.c * cy + m.tx; }
inline double rowStartV(const Affine& m, double cy) { return m.b * 0.5 + m.d * cy + m.ty; }

// A turned draw's row py as it is painted within columns [xa, xb): the columns
// [first, end) it paints there, and u, v at first with their steps along the row.
// Everything is worked out from the row's start at device x 0, never from the
// clip's edge, so a pixel comes out the same whatever rectangle it is painted in.
struct TurnedRow {
    int first = 0, end = 0;
    std::int64_t u = 0, v = 0, stepU = 0, stepV = 0;
};
TurnedRow turnedRow(const Op& op, int py, int xa, int xb) {
    const Affine& m = op.toSpace;
    const double cy = py + 0.5;
    const double us = rowStartU(m, cy), vs = rowStartV(m, cy);
    TurnedRow r;
    r.end = xb;
    limit(us, m.a, op.u0, op.u1, xb, r.first, r.end);
    limit(vs, m.b, op.v0, op.v1, xb, r.first, r.end);
    r.first = std::max(r.first, xa);
    if (r.first >= r.end) return r;
    // In 16.16 fixed point from device x 0.
    r.stepU = fixed16(m.a);
    r.stepV = fixed16(m.b);
    r.u = fixed16(us) + r.stepU * r.first;
    r.v = fixed16(vs) + r.stepV * r.first;
    return r;
}

// n samples of a turned draw, each with its own taps, from u, v on.
void sampleTurned(const Op& op, std::int64_t u, std::int64_t v, std::int64_t stepU, std::int64_t stepV, int n,
                  std::uint32_t* out) {
    int k = 0;
#if ENG_RASTER_AVX2
    if (wide()) {
        k = bilinearTurnedWide(op, u, v, stepU, stepV, n, out);
        u += stepU * k;
        v += stepV * k;
    }
#endif
    for (; k < n; ++k, u += stepU, v += stepV) {
        const Tap tu = tapAt(u, op.minU, op.maxU), tv = tapAt(v, op.minV, op.maxV);
        const auto* r0 = reinterpret_cast<const std::uint32_t*>(op.source.row(tv.i0));
        const auto* r1 = reinterpret_cast<const std::uint32_t*>(op.source.row(tv.i1));
        // Four clear taps sample clear.
        const bool clear = ((r0[tu.i0] | r0[tu.i1] | r1[tu.i0] | r1[tu.i1]) >> 24) == 0;
        out[k] = clear ? 0 : bilinear(r0, r1, tu, tv.f);
    }
}

}  // namespace

// ---- kept sampled rows ----

bool SampledRows::reset(const Key& key) {
    // Without memory for the key it holds nothing (no key is that of no picture).
    key_ = Key{};
    const size_t width = static_cast<size_t>(std::max(0, key.x1 - key.x0));
    const size_t rows = static_cast<size_t>(std::max(0, key.maxV - key.minV + 1));
    if (width * rows > capacity_) {
        // With room to grow: a draw sliding in over the frame's edge is a column
        // wider every few frames, and fresh memory costs a fault a page.
        const size_t grown = std::max(width * rows, capacity_ + capacity_ / 4);
        pixels_ = PixelBuffer();
        capacity_ = 0;
        if (grown > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
        pixels_ = PixelBuffer(static_cast<int>(grown), 1, 4);
        if (!pixels_) return false;
        capacity_ = grown;
    }
    if (rows > rowsCapacity_) {
        rowStates_.reset(new (std::nothrow) RowState[rows]);
        rowsCapacity_ = rowStates_ ? rows : 0;
        generation_ = 0;
        if (!rowsCapacity_) return false;
    } else if (++generation_ > (1u << 30)) {
        // Counted so far that it starts over, every row to do.
        generation_ = 0;
        for (size_t i = 0; i < rowsCapacity_; ++i) rowStates_[i].state.store(0, std::memory_order_relaxed);
    }
    key_ = key;
    columnsState_.store(0, std::memory_order_relaxed);
    columns_.resize(width + (width ? 8 : 0));
    return true;
}

bool TurnedSamples::reset(int x0, int y0, int x1, int y1) {
    // Without memory for the box it holds nothing.
    x0_ = y0_ = x1_ = y1_ = 0;
    const size_t width = static_cast<size_t>(std::max(0, x1 - x0)), rows = static_cast<size_t>(std::max(0, y1 - y0));
    if (width * rows > capacity_) {
        pixels_ = PixelBuffer();
        capacity_ = 0;
        if (width * rows > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
        pixels_ = PixelBuffer(static_cast<int>(width * rows), 1, 4);
        if (!pixels_) return false;
        capacity_ = width * rows;
    }
    if (rows > rowsCapacity_) {
        rowStates_.reset(new (std::nothrow) RowState[rows]);
        rowsCapacity_ = rowStates_ ? rows : 0;
        if (!rowsCapacity_) return false;
    }
    for (size_t i = 0; i < rows; ++i) rowStates_[i].state.store(0, std::memory_order_relaxed);
    x0_ = x0;
    y0_ = y0;
    x1_ = x1;
    y1_ = y1;
    return true;
}

const std::uint32_t* TurnedSamples::row(const Op& op, int py, int& first, int& end) {
    const size_t i = static_cast<size_t>(py - y0_);
    std::uint32_t* out = reinterpret_cast<std::uint32_t*>(pixels_.data()) + i * static_cast<size_t>(x1_ - x0_);
    RowState& kept = rowStates_[i];
    constexpr std::uint32_t doing = 1, done = 2;
    std::uint32_t seen = kept.state.load(std::memory_order_acquire);
    if (seen != done) {
        if (seen != doing && kept.state.compare_exchange_strong(seen, doing, std::memory_order_acq_rel)) {
            const TurnedRow r = turnedRow(op, py, x0_, x1_);
            if (r.first < r.end) sampleTurned(op, r.u, r.v, r.stepU, r.stepV, r.end - r.first, out + (r.first - x0_));
            kept.first = r.first;
            kept.end = r.end;
            kept.state.store(done, std::memory_order_release);
        } else {
            while (kept.state.load(std::memory_order_acquire) != done) std::this_thread::yield();
        }
    }
    first = kept.first;
    end = kept.end;
    return out;
}

void SampledRows::makeColumns() {
    // Made by the first painting thread to sample a row, not on the frame's own
    // thread before the painting starts; the others wait for them.
    constexpr std::uint32_t doing = 1, done = 2;
    std::uint32_t seen = columnsState_.load(std::memory_order_acquire);
    if (seen == done) return;
    if (seen != doing && columnsState_.compare_exchange_strong(seen, doing, std::memory_order_acq_rel)) {
        // Eight more past the last column, repeating its taps, for the eight-wide
        // sampling's last lanes.
        const size_t width = columns_.size() - (columns_.empty() ? 0 : 8);
        for (size_t k = 0; k < columns_.size(); ++k)
            columns_[k] = tapAt(key_.originU + key_.stepU * (key_.x0 + static_cast<std::int64_t>(std::min(k, width - 1))),
                                key_.minU, key_.maxU);
        columnsState_.store(done, std::memory_order_release);
        return;
    }
    while (columnsState_.load(std::memory_order_acquire) != done) std::this_thread::yield();
}

namespace {

// The columns [lo, hi) whose taps (one way along the row, by the sign of step)
// read any of the texture pixels [s0, s1).
void columnsTouching(const Tap* c, int n, std::int64_t step, int s0, int s1, int& lo, int& hi) {
    const Tap* end = c + n;
    if (step >= 0) {
        lo = static_cast<int>(std::partition_point(c, end, [&](const Tap& t) { return t.i1 < s0; }) - c);
        hi = static_cast<int>(std::partition_point(c, end, [&](const Tap& t) { return t.i0 < s1; }) - c);
    } else {
        lo = static_cast<int>(std::partition_point(c, end, [&](const Tap& t) { return t.i0 >= s1; }) - c);
        hi = static_cast<int>(std::partition_point(c, end, [&](const Tap& t) { return t.i1 >= s0; }) - c);
    }
    hi = std::max(lo, hi);
}

// The texture pixels [s0, s1) of row v outside which it is clear.
void inkOf(const Shape& shape, int v, int& s0, int& s1) {
    const int* b = shape.begin(v);
    const int* e = shape.end(v);
    s0 = b == e ? 0 : b[0];
    s1 = b == e ? 0 : e[-1];
}

// The columns [s0, s1) outside which rows [v0, v1] of the shape are all clear
// (a block of rows at a time: with some to spare).
void inkOfRows(const Shape& shape, int v0, int v1, int& s0, int& s1) {
    s0 = std::numeric_limits<int>::max();
    s1 = std::numeric_limits<int>::min();
    if (shape.blocks.empty()) return;
    const int last = static_cast<int>(shape.blocks.size()) - 1;
    const int b0 = std::clamp((v0 - shape.firstRow) / Shape::kBlockRows, 0, last);
    const int b1 = std::clamp((v1 - shape.firstRow) / Shape::kBlockRows, 0, last);
    for (int b = b0; b <= b1; ++b) {
        s0 = std::min(s0, shape.blocks[static_cast<size_t>(b)].first);
        s1 = std::max(s1, shape.blocks[static_cast<size_t>(b)].second);
    }
}

}  // namespace

const std::uint32_t* SampledRows::row(int v, const Shape* shape, int& lo, int& hi) {
    const size_t i = static_cast<size_t>(v - key_.minV);
    const int width = key_.x1 - key_.x0;
    std::uint32_t* out = reinterpret_cast<std::uint32_t*>(pixels_.data()) + i * static_cast<size_t>(width);
    RowState& kept = rowStates_[i];
    std::atomic<std::uint32_t>& state = kept.state;
    const std::uint32_t doing = 2 * generation_ + 1, done = doing + 1;
    std::uint32_t seen = state.load(std::memory_order_acquire);
    if (seen != done) {
        if (seen != doing && state.compare_exchange_strong(seen, doing, std::memory_order_acq_rel)) {
            makeColumns();
#if defined(__SSE2__)
            const auto* src = reinterpret_cast<const std::uint32_t*>(key_.data + key_.pitch * static_cast<size_t>(v));
            // Only the columns that read pixels that are not clear; the others are clear.
            int s0 = 0, s1 = 0, first = 0, last = width;
            if (shape) {
                inkOf(*shape, v, s0, s1);
                columnsTouching(columns_.data(), width, key_.stepU, s0, s1, first, last);
            }
            std::fill(out, out + first, 0u);
            std::fill(out + last, out + width, 0u);
            int k = first;
#if ENG_RASTER_AVX2
            if (wide()) {
                // From the picture's part premultiplied, where the frame keeps it.
                if (shape && !shape->premultiplied.empty() && shape->firstColumn == key_.minU &&
                    shape->columns == key_.maxU - key_.minU + 1) {
                    const std::uint32_t* pre = shape->premultiplied.data() +
                                               static_cast<size_t>(v - shape->firstRow) * (shape->columns + 2) + 1;
                    k += alongRowsWide<true>(pre - shape->firstColumn, columns_.data() + first, last - first, out + first);
                } else {
                    k += alongRowsWide<false>(src, columns_.data() + first, last - first, out + first);
                }
            }
#endif
            for (; k < last; ++k) {
                const Tap& t = columns_[static_cast<size_t>(k)];
                out[k] = alongRow(src[t.i0], src[t.i1], t.f);
            }
#endif
            if (!shape) {
                while (first < last && out[first] == 0) ++first;
                while (last > first && out[last - 1] == 0) --last;
            }
            kept.lo = first;
            kept.hi = last;
            state.store(done, std::memory_order_release);
        } else {
            // Another painting thread samples it: the wait is that row's work.
            while (state.load(std::memory_order_acquire) != done) std::this_thread::yield();
        }
    }
    lo = kept.lo;
    hi = kept.hi;
    return out;
}

namespace {

// inkReach() for an upright draw, one band of device rows [y0, y1).
void uprightInk(const Op& op, int y0, int y1, int& x0, int& x1) {
    const Affine& m = op.toSpace;
    const Shape& shape = *op.shape;
    y0 = std::max(y0, op.y0);
    y1 = std::min(y1, op.y1);
    x0 = x1 = op.x0;
    if (y0 >= y1) return;
    // The picture's rows the device rows read (both taps, and one more either side).
    int v0 = 0, v1 = 0;
    if (op.exact) {
        v0 = y0 + op.offV;
        v1 = y1 - 1 + op.offV;
    } else {
        const double a = rowStartV(m, y0 + 0.5) - 0.5, b = rowStartV(m, y1 - 0.5) - 0.5;
        if (!std::isfinite(a) || !std::isfinite(b)) {
            x1 = op.x1;
            return;
        }
        v0 = static_cast<int>(std::clamp(std::floor(std::min(a, b)) - 1, -1e9, 1e9));
        v1 = static_cast<int>(std::clamp(std::floor(std::max(a, b)) + 2, -1e9, 1e9));
    }
    v0 = std::clamp(v0, op.minV, op.maxV);
    v1 = std::clamp(v1, op.minV, op.maxV);
    int s0 = 0, s1 = 0;
    inkOfRows(shape, v0, v1, s0, s1);
    if (s0 >= s1) return;  // clear there
    double from = 0, to = 0;
    if (op.exact) {
        from = s0 - op.offU - 1;
        to = s1 - op.offU + 1;
    } else {
        // Column x reads pixels floor(u - 0.5) and one on, u = a (x + 0.5) + tx:
        // any of [s0, s1) where u lies in [s0 - 0.5, s1 + 0.5).
        const double p = (s0 - 0.5 - m.tx) / m.a - 0.5, q = (s1 + 0.5 - m.tx) / m.a - 0.5;
        from = std::isfinite(p) && std::isfinite(q) ? std::floor(std::min(p, q)) - 2 : op.x0;
        to = std::isfinite(p) && std::isfinite(q) ? std::ceil(std::max(p, q)) + 2 : op.x1;
    }
    x0 = static_cast<int>(std::clamp(from, static_cast<double>(op.x0), static_cast<double>(op.x1)));
    x1 = static_cast<int>(std::clamp(to, static_cast<double>(x0), static_cast<double>(op.x1)));
}

}  // namespace

bool inkReach(const Op& op, int bandH, int first, int count, std::pair<int, int>* out) {
    const Affine& m = op.toSpace;
    if (!op.source || !op.shape || op.shape->blocks.empty() || bandH <= 0 || count <= 0) return false;
    if (m.b == 0 && m.c == 0) {
        if (!(op.exact || (!op.unit && m.a != 0))) return false;
        for (int k = 0; k < count; ++k)
            uprightInk(op, (first + k) * bandH, (first + k + 1) * bandH, out[k].first, out[k].second);
        return true;
    }
    // Turned: the picture's rows a block at a time, each block's pixels that are
    // not clear (and the taps' pixel either side) taken to the device as a
    // parallelogram, whose box widens the bands it crosses.
    const Affine toDevice = m.inverse();
    if (toDevice.a == 0 && toDevice.b == 0 && toDevice.c == 0 && toDevice.d == 0) return false;
    for (int k = 0; k < count; ++k) out[k] = {op.x1, op.x0};
    const Shape& shape = *op.shape;
    for (int vb = op.minV; vb <= op.maxV; vb += Shape::kBlockRows) {
        const int ve = std::min(vb + Shape::kBlockRows, op.maxV + 1);
        int s0 = 0, s1 = 0;
        inkOfRows(shape, vb, ve - 1, s0, s1);
        if (s0 >= s1) continue;
        // A device pixel reads these pixels where its centre lies within a pixel of them.
        double xa = 1e300, xb = -1e300, ya = 1e300, yb = -1e300;
        for (const double u : {s0 - 1.0, s1 + 1.0})
            for (const double v : {vb - 1.0, ve + 1.0}) {
                const double x = toDevice.a * u + toDevice.c * v + toDevice.tx,
                             y = toDevice.b * u + toDevice.d * v + toDevice.ty;
                xa = std::min(xa, x);
                xb = std::max(xb, x);
                ya = std::min(ya, y);
                yb = std::max(yb, y);
            }
        if (!std::isfinite(xa) || !std::isfinite(xb) || !std::isfinite(ya) || !std::isfinite(yb)) return false;
        const int x0 = static_cast<int>(std::clamp(std::floor(xa - 0.5) - 1, static_cast<double>(op.x0), static_cast<double>(op.x1)));
        const int x1 = static_cast<int>(std::clamp(std::ceil(xb - 0.5) + 2, static_cast<double>(op.x0), static_cast<double>(op.x1)));
        const int y0 = static_cast<int>(std::clamp(std::floor(ya - 0.5) - 1, static_cast<double>(op.y0), static_cast<double>(op.y1)));
        const int y1 = static_cast<int>(std::clamp(std::ceil(yb - 0.5) + 2, static_cast<double>(op.y0), static_cast<double>(op.y1)));
        if (x0 >= x1 || y0 >= y1) continue;
        const int k0 = std::max(0, y0 / bandH - first), k1 = std::min(count, (y1 - 1) / bandH - first + 1);
        for (int k = k0; k < k1; ++k) {
            out[k].first = std::min(out[k].first, x0);
            out[k].second = std::max(out[k].second, x1);
        }
    }
    return true;
}

bool sampledRowsKey(const Op& op, SampledRows::Key& key, int& at) {
#if defined(__SSE2__)
    const Affine& m = op.toSpace;
    if (!op.source || op.unit || m.b != 0 || m.c != 0 || !op.texture) return false;
    key.serial = op.key.serial;
    key.data = op.source.data;
    key.pitch = op.source.pitch;
    std::int64_t originU = 0;
    uprightSteps(m, key.stepU, originU, at);
    // From the place: the same for the draw at any whole pixel with the same quarter.
    key.originU = originU + key.stepU * at;
    key.x0 = op.x0 - at;
    key.x1 = op.x1 - at;
    key.minU = op.minU;
    key.maxU = op.maxU;
    key.minV = op.minV;
    key.maxV = op.maxV;
    return op.x1 > op.x0;
#else
    (void)op;
    (void)key;
    (void)at;
    return false;
#endif
}

namespace {

Op::Box opaqueBox(const Op::Source& source) {
    // Opaque blocks of 8 x 8 pixels, then the largest rectangle of them (each
    // column's run of opaque blocks upwards, as heights of a histogram).
    constexpr int kBlock = 8;
    const int bw = source.width / kBlock, bh = source.height / kBlock;
    if (!source || bw <= 0 || bh <= 0) return {};
    std::vector<int> heights(static_cast<size_t>(bw), 0);
    std::vector<std::uint32_t> opaque(static_cast<size_t>(bw));
    std::vector<int> stack;
    long long best = 0;
    Op::Box box;
    for (int by = 0; by < bh; ++by) {
        std::fill(opaque.begin(), opaque.end(), 0xffu);
        for (int y = by * kBlock; y < (by + 1) * kBlock; ++y) {
            const std::uint8_t* row = source.row(y);
            for (int bx = 0; bx < bw; ++bx) {
                std::uint32_t acc = opaque[static_cast<size_t>(bx)];
                for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) acc &= row[x * 4 + 3];
                opaque[static_cast<size_t>(bx)] = acc;
            }
        }
        for (int bx = 0; bx < bw; ++bx) {
            int& h = heights[static_cast<size_t>(bx)];
            h = opaque[static_cast<size_t>(bx)] == 0xffu ? h + 1 : 0;
        }
        stack.clear();
        for (int bx = 0; bx <= bw; ++bx) {
            const int h = bx < bw ? heights[static_cast<size_t>(bx)] : 0;
            while (!stack.empty() && heights[static_cast<size_t>(stack.back())] >= h) {
                const int top = heights[static_cast<size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long long area = static_cast<long long>(top) * (bx - left);
                if (area > best) {
                    best = area;
                    box = {left * kBlock, (by + 1 - top) * kBlock, bx * kBlock, (by + 1) * kBlock};
                }
            }
            stack.push_back(bx);
        }
    }
    return box;
}

// The runs of each row's pixels that are not clear, gaps under 16 pixels kept in.
void findRuns(const Op::Source& source, Shape& shape) {
    constexpr int kGap = 16;
    shape.first.assign(static_cast<size_t>(source.height) + 1, 0);
    shape.runs.clear();
    for (int y = 0; y < source.height; ++y) {
        shape.first[static_cast<size_t>(y)] = static_cast<int>(shape.runs.size() / 2);
        const auto* p = reinterpret_cast<const std::uint32_t*>(source.row(y));
        const int w = source.width;
        int x = 0, runStart = -1, lastInk = -1;
        while (x < w) {
#if defined(__SSE2__)
            // Four clear pixels at a time.
            if (x + 4 <= w) {
                const __m128i alpha = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x)), 24);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff) {
                    x += 4;
                    continue;
                }
            }
#endif
            if ((p[x] >> 24) != 0) {
                if (runStart >= 0 && x - lastInk > kGap) {
                    shape.runs.push_back(runStart);
                    shape.runs.push_back(lastInk + 1);
                    runStart = -1;
                }
                if (runStart < 0) runStart = x;
                lastInk = x;
            }
            ++x;
        }
        if (runStart >= 0) {
            shape.runs.push_back(runStart);
            shape.runs.push_back(lastInk + 1);
        }
    }
    shape.first[static_cast<size_t>(source.height)] = static_cast<int>(shape.runs.size() / 2);
}

}  // namespace

Shape shapeOf(const Op& op) {
    Shape shape;
    if (!op.source || op.minU > op.maxU || op.minV > op.maxV) return shape;
    // The readable part as a picture of its own, then back in the picture's pixels.
    Op::Source part = op.source;
    part.data = op.source.row(op.minV) + static_cast<size_t>(op.minU) * 4;
    part.width = op.maxU - op.minU + 1;
    part.height = op.maxV - op.minV + 1;
    const Op::Box box = opaqueBox(part);
    if (!box.empty()) {
        shape.x0 = box.x0 + op.minU;
        shape.y0 = box.y0 + op.minV;
        shape.x1 = box.x1 + op.minU;
        shape.y1 = box.y1 + op.minV;
    }
    findRuns(part, shape);
    for (int& x : shape.runs) x += op.minU;
    shape.firstRow = op.minV;
    const int rows = part.height;
    shape.blocks.assign(static_cast<size_t>((rows + Shape::kBlockRows - 1) / Shape::kBlockRows),
                        {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()});
    for (int y = 0; y < rows; ++y) {
        int s0 = 0, s1 = 0;
        inkOf(shape, op.minV + y, s0, s1);
        if (s0 >= s1) continue;
        auto& [b0, b1] = shape.blocks[static_cast<size_t>(y / Shape::kBlockRows)];
        b0 = std::min(b0, s0);
        b1 = std::max(b1, s1);
    }
    return shape;
}

void premultiplyPart(const Op& op, Shape& shape, size_t largest) {
    const int w = op.maxU - op.minU + 1, h = op.maxV - op.minV + 1;
    if (!op.source || w <= 0 || h <= 0 || static_cast<size_t>(w + 2) * h > largest || !shape.premultiplied.empty()) return;
    shape.firstColumn = op.minU;
    shape.columns = w;
    // Each row with its first and last pixels repeated either side: the taps
    // kept inside the part read them as a pair.
    // Eight more past the last row: a turned draw reads eight pixels from a pair's
    // start at once (those past its row unused).
    shape.premultiplied.resize(static_cast<size_t>(w + 2) * h + 8);
    std::uint32_t* out = shape.premultiplied.data();
    for (int y = op.minV; y <= op.maxV; ++y, out += w + 2) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(op.source.row(y)) + op.minU;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x], a = p >> 24;
            // Each colour times alpha / 255, rounded as the sampling's premultiply does.
            auto times = [a](std::uint32_t c) {
                const std::uint32_t m = c * a + 128;
                return (m + (m >> 8)) >> 8;
            };
            out[x + 1] = (p & 0xff000000u) | (times((p >> 16) & 255) << 16) | (times((p >> 8) & 255) << 8) | times(p & 255);
        }
        out[0] = out[1];
        out[w + 1] = out[w];
    }
}

void coverWithin(Op& op, const Op::Box& box) {
    op.coverChecked = true;
    if (op.covers() || !op.plain() || box.empty()) return;
    Op::Box c{op.x0, op.y0, op.x1, op.y1};
    if (op.exact) {
        c.x0 = std::max(c.x0, box.x0 - op.offU);
        c.x1 = std::min(c.x1, box.x1 - op.offU);
        auto in = [&](int py) {
            const int v = std::clamp(py + op.offV, op.minV, op.maxV);
            return v >= box.y0 && v < box.y1;
        };
        while (c.y0 < c.y1 && !in(c.y0)) ++c.y0;
        while (c.y1 > c.y0 && !in(c.y1 - 1)) --c.y1;
        if (!c.empty()) op.cover = c;
        return;
    }
    if (op.unit) return;
    // Scaled: the columns whose two taps and the rows whose two taps both lie in
    // the box, within what the op paints (the same steps as paint()).
    const Affine& m = op.toSpace;
    std::int64_t stepU = 0, originU = 0;
    int at = 0;
    uprightSteps(m, stepU, originU, at);
    int first = 0, end = op.x1;
    limit(rowStartU(m, 0.5), m.a, op.u0, op.u1, op.x1, first, end);
    auto columnIn = [&](int x) {
        const Tap t = tapAt(originU + stepU * x, op.minU, op.maxU);
        return x >= first && x < end && t.i0 >= box.x0 && t.i1 >= box.x0 && t.i0 < box.x1 && t.i1 < box.x1;
    };
    auto rowIn = [&](int py) {
        const double vs = rowStartV(m, py + 0.5);
        int f = 0, e = 1;
        limit(vs, m.b, op.v0, op.v1, 1, f, e);
        const Tap t = tapAt(fixed16(vs), op.minV, op.maxV);
        return f < e && t.i0 >= box.y0 && t.i1 >= box.y0 && t.i0 < box.y1 && t.i1 < box.y1;
    };
    // The taps move one way along a row or a column: the pixels inside make one
    // run, found from a pixel in it (where the box's middle is drawn) by halving
    // towards each end. A box too small to be found covers nothing, which is safe.
    auto run = [](int lo, int hi, double guess, auto&& in, int& from, int& to) {
        from = to = lo;
        if (lo >= hi || !std::isfinite(guess)) return;
        const int g0 = static_cast<int>(std::clamp(guess, static_cast<double>(lo), static_cast<double>(hi - 1)));
        int g = -1;
        for (int d : {0, -1, 1, -2, 2})
            if (g0 + d >= lo && g0 + d < hi && in(g0 + d)) {
                g = g0 + d;
                break;
            }
        if (g < 0) return;
        int a = lo, b = g;  // the first pixel inside lies in [a, b]
        while (a < b) {
            const int mid = a + (b - a) / 2;
            if (in(mid)) b = mid;
            else a = mid + 1;
        }
        from = a;
        a = g;
        b = hi;  // the first pixel past it lies in (a, b]
        while (a + 1 < b) {
            const int mid = a + (b - a) / 2;
            if (in(mid)) a = mid;
            else b = mid;
        }
        to = b;
    };
    const double middleU = (box.x0 + box.x1) / 2.0, middleV = (box.y0 + box.y1) / 2.0;
    const double guessX = stepU != 0 ? ((middleU * 65536.0 + 32768.0) - static_cast<double>(originU)) / static_cast<double>(stepU) : op.x0;
    const double guessY = m.d != 0 ? (middleV + 0.5 - m.b * 0.5 - m.ty) / m.d - 0.5 : op.y0;
    run(op.x0, op.x1, guessX, columnIn, c.x0, c.x1);
    run(op.y0, op.y1, guessY, rowIn, c.y0, c.y1);
    if (!c.empty()) op.cover = c;
}

void coverTurned(Op& op, const Op::Box& box) {
    op.coverChecked = true;
    if (box.empty() || !op.plainTurned()) return;
    // A device pixel's taps are the pixels either side of u - 0.5 (and of v -
    // 0.5): all four lie in the box where u lies in [x0 + 0.5, x1 - 0.5), and the
    // pixel is painted where u lies in [u0, u1). With some to spare for the
    // fixed point's steps along a row (under a fiftieth of a pixel across the
    // frame), within the rectangle R of texture points [ua, ub] x [va, vb].
    constexpr double kTaps = 0.55, kEdge = 0.05;
    const double ua = std::max(box.x0 + kTaps, op.u0 + kEdge), ub = std::min(box.x1 - kTaps, op.u1 - kEdge);
    const double va = std::max(box.y0 + kTaps, op.v0 + kEdge), vb = std::min(box.y1 - kTaps, op.v1 - kEdge);
    if (!(ua < ub && va < vb)) return;
    // About R's middle on the device, the upright rectangle of half sizes w, h
    // whose corners stay in R: |a| w + |c| h <= U and |b| w + |d| h <= V, in
    // proportion to R's own sizes on the device.
    const Affine& m = op.toSpace;
    const Affine toDevice = m.inverse();
    const double cu = (ua + ub) / 2, cv = (va + vb) / 2, U = (ub - ua) / 2, V = (vb - va) / 2;
    const double cx = toDevice.a * cu + toDevice.c * cv + toDevice.tx, cy = toDevice.b * cu + toDevice.d * cv + toDevice.ty;
    const double a = std::fabs(m.a), b = std::fabs(m.b), c = std::fabs(m.c), d = std::fabs(m.d);
    const double across = std::hypot(a, b), down = std::hypot(c, d);
    if (!(across > 0) || !(down > 0)) return;
    const double w0 = U / across, h0 = V / down;
    const double k = std::min(U / (a * w0 + c * h0), V / (b * w0 + d * h0));
    const double w = k * w0, h = k * h0;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(w) || !std::isfinite(h)) return;
    // The pixels whose centres lie within it, inside what the op paints.
    auto clampTo = [](double v, int lo, int hi) { return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi))); };
    const Op::Box cover{clampTo(std::ceil(cx - w - 0.5), op.x0, op.x1), clampTo(std::ceil(cy - h - 0.5), op.y0, op.y1),
                        clampTo(std::floor(cx + w - 0.5) + 1, op.x0, op.x1), clampTo(std::floor(cy + h - 0.5) + 1, op.y0, op.y1)};
    if (!cover.empty()) op.cover = cover;
}

// kx and ky are the local size of one texture pixel, so full maps texture pixels to device pixels.
int reductionLevel(const Affine& toDevice, float kx, float ky) {
    // Texture pixels per device pixel (by area); each halving of the picture halves
    // it. The level leaves it between 0.75 and 1.5.
    const Affine full = toDevice * Affine{kx, 0, 0, ky, 0, 0};
    // The determinant is the device area of one texture pixel, and the absolute value makes a
    // mirrored draw count the same. A collapsed or non-finite transform gets level 0 and is left
    // for the caller to refuse.
    const float area = std::fabs(full.a * full.d - full.b * full.c);
    if (!(area > 0) || !std::isfinite(area)) return 0;
    int level = 0;
    // f is texture pixels per device pixel along an average axis. Drawn at quarter size, area is
    // 1/16 and f goes 4, 2, 1, giving level 2; an enlarged picture has f below 1 and stays at 0.
    // The cap at 8 means an extreme reduction can still leave f above 1.5.
    for (float f = 1.0f / std::sqrt(area); f >= 1.5f && level < 8; f /= 2) ++level;
    return level;
}

bool textureOp(Op& op, Texture& texture, float sx, float sy, float sw, float sh, float x, float y, float w, float h,
               const Affine& toDevice, Color modulate, BlendMode blend, int frameW, int frameH, double nowMs) {
    if (texture.isPlaceholder() || w == 0 || h == 0 || sw <= 0 || sh <= 0) return false;
    const int level = reductionLevel(toDevice, w / sw, h / sh);
    const PixelBuffer* src = texture.reduced(level);
    if (!src) return false;
    if (level > 0) {
        // The same rectangle in the halved picture's pixels.
        const float rx = static_cast<float>(src->width()) / texture.width(),
                    ry = static_cast<float>(src->height()) / texture.height();
        sx *= rx;
        sw *= rx;
        sy *= ry;
        sh *= ry;
        // Nothing else draws it this frame: the full size can go now, unless it
        // was drawn large a moment ago (a piece that grows and shrinks).
        if (texture.isSingleUse() && texture.fullSizeIdle(nowMs)) texture.releaseFullSize();
    } else {
        texture.markDrawnFull(nowMs);
    }
    // Texture pixel space -> local -> device, and back.
    const float tx = w / sw, ty = h / sh;
    Affine texToDevice = toDevice * Affine{tx, 0, 0, ty, x - sx * tx, y - sy * ty};
    Affine deviceToTex = texToDevice.inverse();
    if (deviceToTex.a == 0 && deviceToTex.b == 0 && deviceToTex.c == 0 && deviceToTex.d == 0) return false;
    constexpr float kEps = 1e-4f;
    const auto isOne = [](float v) { return std::fabs(std::fabs(v) - 1) < kEps; };
    const bool upright = std::fabs(deviceToTex.b) < kEps && std::fabs(deviceToTex.c) < kEps;
    const bool oneAcross = upright && isOne(deviceToTex.a), oneDown = upright && isOne(deviceToTex.d);
    if ((oneAcross || oneDown) && !(oneAcross && oneDown && deviceToTex.a > 0 && deviceToTex.d > 0)) {
        // An axis at one texture pixel per device pixel (mirrored, or with the
        // other axis scaled) is put on whole pixels along it, as an unmirrored
        // draw at one pixel a pixel is (below): it samples the picture's own
        // pixels along it, and a move of less than a pixel that lands on the
        // same ones is no change (a wave stretched across the frame that bobs).
        deviceToTex.b = deviceToTex.c = 0;
        if (oneAcross) {
            deviceToTex.a = deviceToTex.a < 0 ? -1.0f : 1.0f;
            deviceToTex.tx = std::floor(0.5f + deviceToTex.tx);
        }
        if (oneDown) {
            deviceToTex.d = deviceToTex.d < 0 ? -1.0f : 1.0f;
            deviceToTex.ty = std::floor(0.5f + deviceToTex.ty);
        }
        texToDevice = deviceToTex.inverse();
    }
    if (std::int64_t quarters = 0; upright && !oneAcross && quarterPlace(deviceToTex, quarters)) {
        // Upright and scaled across: put on a quarter of a device pixel across
        // (as paint() samples it), so that a move of less than that is no change.
        deviceToTex.tx = static_cast<float>(-static_cast<double>(deviceToTex.a) * static_cast<double>(quarters) / kPlaces);
        texToDevice = deviceToTex.inverse();
    }
    op.a = unit256(modulate.a);
    if (op.a == 0) return false;
    op.r = unit256(modulate.r);
    op.g = unit256(modulate.g);
    op.b = unit256(modulate.b);
    // Only whole pixels of the rectangle that lie in the picture are ever read.
    op.minU = std::max(0, static_cast<int>(std::floor(sx)));
    op.maxU = std::min(src->width(), static_cast<int>(std::ceil(sx + sw))) - 1;
    op.minV = std::max(0, static_cast<int>(std::floor(sy)));
    op.maxV = std::min(src->height(), static_cast<int>(std::ceil(sy + sh))) - 1;
    if (op.minU > op.maxU || op.minV > op.maxV) return false;
    if (!bounds(op, texToDevice, sx, sy, sx + sw, sy + sh, frameW, frameH)) return false;
    op.source = {src->data(), src->pitch(), src->width(), src->height()};
    op.texture = &texture;
    op.toSpace = deviceToTex;
    op.blend = blend;
    op.unit = std::fabs(deviceToTex.a - 1) < kEps && std::fabs(deviceToTex.d - 1) < kEps &&
              std::fabs(deviceToTex.b) < kEps && std::fabs(deviceToTex.c) < kEps;
    if (op.unit) {
        // Device pixel p's centre p + 0.5 lies in texture pixel p + floor(0.5 + t).
        op.offU = static_cast<int>(std::floor(0.5 + deviceToTex.tx));
        op.offV = static_cast<int>(std::floor(0.5 + deviceToTex.ty));
    }
    if (op.unit && deviceToTex.b == 0 && deviceToTex.c == 0) {
        // Upright: the pixels it copies make a rectangle, the same columns on every
        // row, worked out as paint() would row by row.
        const Affine& m = deviceToTex;
        int first = 0, end = op.x1;
        limit(rowStartU(m, 0.5), m.a, op.u0, op.u1, op.x1, first, end);
        first = std::max({first, op.x0, op.minU - op.offU});
        end = std::min(end, op.maxU - op.offU + 1);
        auto rowIn = [&](int py) {
            int f = 0, e = 1;
            limit(rowStartV(m, py + 0.5), m.b, op.v0, op.v1, 1, f, e);
            return f < e;
        };
        int y0 = op.y0, y1 = op.y1;
        while (y0 < y1 && !rowIn(y0)) ++y0;
        while (y1 > y0 && !rowIn(y1 - 1)) --y1;
        if (first >= end || y0 >= y1) return false;
        op.x0 = first;
        op.x1 = end;
        op.y0 = y0;
        op.y1 = y1;
        op.exact = true;
    }
    // (A halved copy is never taken as opaque; asking would bring back a full size just let go.)
    op.opaque = level == 0 && texture.isOpaque();
    op.key.serial = texture.serial();
    op.key.level = level;
    op.key.blend = static_cast<std::int32_t>(blend);
    op.key.colour[0] = op.r;
    op.key.colour[1] = op.g;
    op.key.colour[2] = op.b;
    op.key.colour[3] = op.a;
    if (op.exact && op.opaque && op.plain()) {
        op.cover = {op.x0, op.y0, op.x1, op.y1};
        op.coverChecked = true;
    }
    if (op.exact) {
        op.key.straight = 1;
        const float rows[6] = {static_cast<float>(op.offU), static_cast<float>(op.offV), static_cast<float>(op.minV),
                               static_cast<float>(op.maxV), 0, 0};
        std::memcpy(op.key.toDevice, rows, sizeof rows);
        op.key.rect[0] = static_cast<float>(op.x0);
        op.key.rect[1] = static_cast<float>(op.y0);
        op.key.rect[2] = static_cast<float>(op.x1);
        op.key.rect[3] = static_cast<float>(op.y1);
    } else {
        fillKey(op.key, texToDevice, sx, sy, sx + sw, sy + sh);
    }
    return true;
}

bool fillOp(Op& op, float x, float y, float w, float h, const Affine& toDevice, Color color, BlendMode blend,
            int frameW, int frameH) {
    // Unlike textureOp, negative sizes are refused, as a fill has nothing to mirror.
    if (w <= 0 || h <= 0) return false;
    const Affine inv = toDevice.inverse();
    if (inv.a == 0 && inv.b == 0 && inv.c == 0 && inv.d == 0) return false;
    // Capped at 255 because paint packs these into the bytes of one pixel; a full 256 would spill
    // into the neighbouring channel.
    op.r = std::min(255u, unit256(color.r));
    op.g = std::min(255u, unit256(color.g));
    op.b = std::min(255u, unit256(color.b));
    op.a = std::min(255u, unit256(color.a));
    if (op.a == 0) return false;
    if (!bounds(op, toDevice, x, y, x + w, y + h, frameW, frameH)) return false;
    // The empty source is how paint recognises a fill. Its fill branch leaves each row before
    // reading unit, the offsets or the readable limits, so those are not set here.
    op.source = {};
    // With no texture, the space that rows are tested in is the fill's own local units.
    op.toSpace = inv;
    op.blend = blend;
    op.key.serial = 0;
    op.key.blend = static_cast<std::int32_t>(blend);
    op.key.colour[0] = op.r;
    op.key.colour[1] = op.g;
    op.key.colour[2] = op.b;
    op.key.colour[3] = op.a;
    fillKey(op.key, toDevice, x, y, x + w, y + h);
    return true;
}

void paint(const Op& op, std::uint8_t* frame, size_t pitch, int cx0, int cy0, int cx1, int cy1) {
    const int xa = std::max(op.x0, cx0), xb = std::min(op.x1, cx1);
    const int ya = std::max(op.y0, cy0), yb = std::min(op.y1, cy1);
    if (xa >= xb || ya >= yb) return;
    const int span = xb - xa;
    const Affine& m = op.toSpace;
    const double du = m.a, dv = m.b;  // per step right
    constexpr int kChunk = 256;
    std::uint32_t buffer[kChunk];

    withMode(op.blend, [&](auto mode) {
        constexpr BlendMode kMode = decltype(mode)::value;
        if (!op.source) {
            // A fill: the colour as straight-alpha source pixels.
            const std::uint32_t colour = (op.a << 24) | (op.r << 16) | (op.g << 8) | op.b;
            std::fill(buffer, buffer + kChunk, colour);
        }
        const Tint tint(op);
        const Tint solid;  // a fill's alpha is in its colour; it is not modulated again
        // Column taps of an unturned scaled draw: the same on every row.
        std::vector<Tap> columns;
        const bool upright = m.b == 0 && m.c == 0;
        if (op.exact) {
            // Straight rows: the rectangle is what it copies.
            const bool copy = op.opaque && kMode == BlendMode::Normal && op.untinted();
            for (int py = ya; py < yb; ++py) {
                auto* row = reinterpret_cast<std::uint32_t*>(frame + static_cast<size_t>(py) * pitch) + xa;
                const int v = std::clamp(py + op.offV, op.minV, op.maxV);
                const auto* src = reinterpret_cast<const std::uint32_t*>(op.source.row(v)) + xa + op.offU;
                if (copy) {
                    std::memcpy(row, src, static_cast<size_t>(span) * 4);
                } else if (op.shape) {
                    // Only the runs of the row that are not clear.
                    for (const int* r = op.shape->begin(v); r != op.shape->end(v); r += 2) {
                        const int from = std::max(xa, r[0] - op.offU), to = std::min(xb, r[1] - op.offU);
                        if (from < to) blendStraight<kMode>(row + (from - xa), src + (from - xa), to - from, tint);
                    }
                } else {
                    blendStraight<kMode>(row, src, span, tint);
                }
            }
            return;
        }
        // An upright draw reads the same columns on every row.
        int uprightFirst = 0, uprightEnd = xb;
        std::int64_t stepU = 0, originU = 0;
        bool stepsKnown = false;
        if (upright) limit(rowStartU(m, ya + 0.5), du, op.u0, op.u1, xb, uprightFirst, uprightEnd);
        // An upright draw's kept rows, the last two asked for at hand (the next
        // device row mostly reads one of them again).
        struct Fetched {
            int v = -1, lo = 0, hi = 0;
            const std::uint32_t* row = nullptr;
        } fetched[2];
        int older = 0;
        auto keptRow = [&](int v, int& lo, int& hi) {
            for (const Fetched& f : fetched)
                if (f.row && f.v == v) {
                    lo = f.lo;
                    hi = f.hi;
                    return f.row;
                }
            Fetched& f = fetched[older];
            older ^= 1;
            f.v = v;
            f.row = op.rows->row(v, op.shape, f.lo, f.hi);
            lo = f.lo;
            hi = f.hi;
            return f.row;
        };
        for (int py = ya; py < yb; ++py) {
            if (!upright && op.source && !op.unit) {
                // Turned: each pixel with taps of its own, a chunk at a time, or
                // laid over from the draw's kept samples. (Turned by a hair, a
                // draw at one pixel a pixel is copied straight, below.)
                auto* frameRow = reinterpret_cast<std::uint32_t*>(frame + static_cast<size_t>(py) * pitch);
                if (op.turned) {
                    int first = 0, end = 0;
                    const std::uint32_t* samples = op.turned->row(op, py, first, end);
                    first = std::max(first, xa);
                    end = std::min(end, xb);
                    if (first < end) blendPremultiplied<kMode>(frameRow + first, samples + (first - op.x0), end - first, tint);
                    continue;
                }
                const TurnedRow r = turnedRow(op, py, xa, xb);
                std::int64_t u = r.u, v = r.v;
                for (int x = r.first; x < r.end; x += kChunk) {
                    const int n = std::min(kChunk, r.end - x);
                    sampleTurned(op, u, v, r.stepU, r.stepV, n, buffer);
                    u += r.stepU * n;
                    v += r.stepV * n;
                    blendPremultiplied<kMode>(frameRow + x, buffer, n, tint);
                }
                continue;
            }
            // Everything of a row is worked out from the row's start at device x 0,
            // never from the clip's edge, so a pixel comes out the same whatever
            // rectangle it is painted in.
            const double cy = py + 0.5;
            const double us = rowStartU(m, cy);
            const double vs = rowStartV(m, cy);
            int first = 0, end = xb;
            if (upright) {
                first = uprightFirst;
                end = uprightEnd;
            } else {
                limit(us, du, op.u0, op.u1, xb, first, end);
            }
            limit(vs, dv, op.v0, op.v1, xb, first, end);
            first = std::max(first, xa) - xa;
            end -= xa;
            if (first >= end) continue;
            auto* row = reinterpret_cast<std::uint32_t*>(frame + static_cast<size_t>(py) * pitch) + xa;
            if (!op.source) {
                for (int i = first; i < end; i += kChunk) blendStraight<kMode>(row + i, buffer, std::min(kChunk, end - i), solid);
                continue;
            }
            if (op.unit) {
                const int v = std::clamp(py + op.offV, op.minV, op.maxV);
                int u = xa + first + op.offU;
                // Kept inside the readable pixels (rounding at the rectangle's edges).
                int lo = first, hi = end;
                if (u < op.minU) {
                    lo += op.minU - u;
                    u = op.minU;
                }
                hi = std::min(hi, lo + (op.maxU - u + 1));
                if (lo >= hi) continue;
                const auto* src = reinterpret_cast<const std::uint32_t*>(op.source.row(v)) + u;
                if (op.opaque && kMode == BlendMode::Normal && op.untinted()) {
                    std::memcpy(row + lo, src, static_cast<size_t>(hi - lo) * 4);
                } else {
                    blendStraight<kMode>(row + lo, src, hi - lo, tint);
                }
                continue;
            }
            // Scaled: filtered samples, a chunk at a time, stepping in 16.16 fixed
            // point from device x 0 (the steps the same on every row).
            if (!stepsKnown) {
                int at = 0;
                uprightSteps(m, stepU, originU, at);
                stepsKnown = true;
            }
            const std::int64_t v = fixed16(vs);
#if defined(__SSE2__)
            if (op.rows) {
                // The two rows either side, sampled along (now or in an earlier
                // frame), mixed down the column where either is not clear.
                const Tap tv = tapAt(v, op.minV, op.maxV);
                int lo0 = 0, hi0 = 0, lo1 = 0, hi1 = 0;
                const std::uint32_t* h0 = keptRow(tv.i0, lo0, hi0);
                const std::uint32_t* h1 = tv.f == 0 ? h0 : keptRow(tv.i1, lo1, hi1);
                if (tv.f == 0) {
                    lo1 = lo0;
                    hi1 = hi0;
                }
                const int x0 = op.rowsAt;
                const int from = std::max(xa + first, x0 + std::min(lo0, lo1));
                const int to = std::min(xa + end, x0 + std::max(hi0, hi1));
#if ENG_RASTER_AVX2
                if (kMode == BlendMode::Normal && op.untinted() && wide()) {
                    if (from < to) downOverWide(row + (from - xa), h0 + (from - x0), h1 + (from - x0), to - from, tv.f);
                    continue;
                }
#endif
                for (int x = from; x < to; x += kChunk) {
                    const int n = std::min(kChunk, to - x);
                    const std::uint32_t* mixed = h0 + (x - x0);
                    if (tv.f != 0) {
                        downRows(h0 + (x - x0), h1 + (x - x0), n, tv.f, buffer);
                        mixed = buffer;
                    }
                    blendPremultiplied<kMode>(row + (x - xa), mixed, n, tint);
                }
                continue;
            }
#endif
            {
                // One pair of rows for the whole row, and the column taps the
                // same on every row, worked out once.
                const Tap tv = tapAt(v, op.minV, op.maxV);
                const auto* r0 = reinterpret_cast<const std::uint32_t*>(op.source.row(tv.i0));
                const auto* r1 = reinterpret_cast<const std::uint32_t*>(op.source.row(tv.i1));
                if (columns.empty()) {
                    // Eight more repeating the last, for the eight-wide sampling's last lanes.
                    columns.resize(static_cast<size_t>(span) + 8);
                    std::int64_t uu = originU + stepU * xa;
                    for (int k = 0; k < span; ++k, uu += stepU) columns[static_cast<size_t>(k)] = tapAt(uu, op.minU, op.maxU);
                    std::fill(columns.begin() + span, columns.end(), columns[static_cast<size_t>(span) - 1]);
                }
                if (op.shape) {
                    // Only the columns that read pixels that are not clear in either row.
                    int a0 = 0, a1 = 0, b0 = 0, b1 = 0, lo = 0, hi = 0;
                    inkOf(*op.shape, tv.i0, a0, a1);
                    inkOf(*op.shape, tv.i1, b0, b1);
                    if (a0 >= a1) a0 = b0, a1 = b1;
                    if (b0 >= b1) b0 = a0, b1 = a1;
                    columnsTouching(columns.data(), span, stepU, std::min(a0, b0), std::max(a1, b1), lo, hi);
                    first = std::max(first, lo);
                    end = std::min(end, hi);
                }
                for (int i = first; i < end; i += kChunk) {
                    const int n = std::min(kChunk, end - i);
                    const Tap* c = columns.data() + i;
                    int k = 0;
#if ENG_RASTER_AVX2
                    if (wide()) k = bilinearRowWide(r0, r1, c, n, tv.f, buffer);
#endif
                    for (; k < n; ++k) buffer[k] = bilinear(r0, r1, c[k], tv.f);
                    blendPremultiplied<kMode>(row + i, buffer, n, tint);
                }
            }
        }
    });
}

}  // namespace eng::raster
