/*
 * Builds and paints the cartoon shapes on a cairo context. Path builders such as ellipse,
 * roundRect, smooth, poly and starPath only add a subpath, so several can be combined before one
 * paint call. Painters then use the context's current path: fillVertical keeps it for a later
 * stroke, while paintShape, paintFlat and strokeInk use it up. gloss, eyeSmile and smilingSun
 * build and paint their own paths, and they leave the context's source colour changed. Rng is
 * separate and touches no context.
 */
#include "gen/draw.hpp"

#include <algorithm>
#include <cmath>

namespace gen {

void rgb(cairo_t* cr, std::uint32_t hex, double alpha) {
    cairo_set_source_rgba(cr, ((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha);
}

// Blends each 8-bit channel separately with rounding: black and white at t 0.5 give 127.5, rounded
// to 128, so 0x808080. Keep t within 0..1, or a channel can leave its 8 bits and corrupt its
// neighbours.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
    auto ch = [&](int shift) {
        const double va = (a >> shift) & 0xff, vb = (b >> shift) & 0xff;
        return static_cast<std::uint32_t>(std::lround(va + (vb - va) * t)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

std::uint32_t lighter(std::uint32_t c, double t) { return mix(c, 0xffffff, t); }
std::uint32_t darker(std::uint32_t c, double t) { return mix(c, 0x000000, t); }

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The unit circle is stretched by the radii, which must be nonzero because cairo rejects a
    // scale of 0. The path survives the restore, so a later stroke keeps an even width instead of
    // being stretched too.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so that the corner arcs cannot overlap: a 20x8 box
    // with r 6 uses 4.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // The arcs run clockwise from the top right, and cairo_arc itself draws the straight side from
    // the end of the previous arc.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void smooth(cairo_t* cr, const std::vector<P>& pts, bool closed) {
    const size_t n = pts.size();
    if (n < 2) return;
    // Supplies neighbours beyond the ends. A closed curve wraps, so -1 of 5 points becomes index
    // 4; the added n is needed because % keeps the minus sign. An open curve repeats its end
    // point.
    auto at = [&](long i) -> const P& {
        if (closed) return pts[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
        return pts[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    const long segs = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < segs; ++i) {
        const P& p0 = at(i - 1);
        const P& p1 = at(i);
        const P& p2 = at(i + 1);
        const P& p3 = at(i + 2);
        // Converts a Catmull-Rom segment to a Bezier: the tangent at p1 is half of p2 - p0, and a
        // control point lies a third of the tangent away, hence the 6. With x values 0, 6 and 12
        // for p0 to p2, the first control is at 6 + 12 / 6 = 8.
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr);
}

void poly(cairo_t* cr, const std::vector<P>& pts, bool closed) {
    if (pts.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    if (closed) cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, std::uint32_t top, std::uint32_t bottom, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    auto stop = [&](double at, std::uint32_t c) {
        cairo_pattern_add_color_stop_rgba(g, at, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                                          (c & 0xff) / 255.0, alpha);
    };
    stop(0, top);
    stop(1, bottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Drops only this function's reference; the context holds its own while the gradient is its
    // source.
    cairo_pattern_destroy(g);
}

void strokeInk(cairo_t* cr, double lineWidth, double alpha) {
    rgb(cr, kInk, alpha);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void paintShape(cairo_t* cr, std::uint32_t fill, double lineWidth, double shade) {
    double x0, y0, x1, y1;
    // The gradient is fitted to the path's bounds, so the path must be complete before the call.
    // Its end moves right by 35% of the width, which tilts the shading.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x0 + (x1 - x0) * 0.35, y1);
    auto stop = [&](double at, std::uint32_t c) {
        cairo_pattern_add_color_stop_rgb(g, at, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                                         (c & 0xff) / 255.0);
    };
    // The highlight is weaker than the shadow: at shade 0.18 the start is lightened by 0.108 and
    // the end darkened by 0.18, with the plain colour at 55% of the way.
    stop(0, lighter(fill, shade * 0.6));
    stop(0.55, fill);
    stop(1, darker(fill, shade));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    if (lineWidth > 0)
        strokeInk(cr, lineWidth);
    else
        cairo_new_path(cr);
}

void paintFlat(cairo_t* cr, std::uint32_t fill, double lineWidth) {
    rgb(cr, fill);
    cairo_fill_preserve(cr);
    if (lineWidth > 0)
        strokeInk(cr, lineWidth);
    else
        cairo_new_path(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    // Expects no path in progress, because the arc would be joined to its current point and filled
    // along with it.
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart alternate between the outer and inner radius, starting
        // straight up. The rotation is in radians, unlike PlacedPart's degrees.
        const double a = -M_PI / 2 + rotation + i * M_PI / 5;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void eyeSmile(cairo_t* cr, double cx, double cy) {
    for (double dx : {-6.0, 6.0}) {
        ellipse(cr, cx + dx, cy - 4, 2.2, 2.8);
        rgb(cr, kInk);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 8, cy + 3);
    cairo_curve_to(cr, cx - 4, cy + 10, cx + 4, cy + 10, cx + 8, cy + 3);
    strokeInk(cr, 2.2);
}

void smilingSun(cairo_t* cr, double cx, double cy, double r) {
    // The glow goes first so that rays and disc lie over it; it reaches 2.2 r, beyond the ray tips
    // at 1.55 r.
    gloss(cr, cx, cy, r * 2.2, r * 2.2, 0.45);
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2 * M_PI / 14;
        poly(cr, {{cx + r * 1.1 * std::cos(a - 0.12), cy + r * 1.1 * std::sin(a - 0.12)},
                  {cx + r * 1.55 * std::cos(a), cy + r * 1.55 * std::sin(a)},
                  {cx + r * 1.1 * std::cos(a + 0.12), cy + r * 1.1 * std::sin(a + 0.12)}});
        rgb(cr, 0xffd23f);
        cairo_fill(cr);
    }
    ellipse(cr, cx, cy, r, r);
    paintShape(cr, 0xffcf2e, 2.4, 0.12);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // eyeSmile has fixed sizes that suit a radius of 20, so the context is scaled to fit. At r 40
    // its smile line grows from 2.2 to 4.4, while the disc's outline stays 2.4.
    cairo_scale(cr, r / 20, r / 20);
    eyeSmile(cr, 0, 0);
    cairo_restore(cr);
    for (double dx : {-12.0, 12.0}) {
        ellipse(cr, cx + dx * r / 20, cy + 3 * r / 20, 3.5 * r / 20, 2.4 * r / 20);
        rgb(cr, 0xff8a5a, 0.5);
        cairo_fill(cr);
    }
}

double Rng::next() {  // SplitMix64
    // The state moves on by one fixed step per call, so a seed always gives the same sequence. An
    // added or removed call shifts the values of all later ones.
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, and dividing by 2^53 gives values from 0 up to but not
    // including 1.
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

}  // namespace gen
