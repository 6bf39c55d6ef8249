#pragma once
// Small drawing vocabulary for the cartoon look: flat bright fills with a soft
// shade, one dark outline colour, rounded shapes.
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace gen {

struct P {
    double x = 0, y = 0;
};

inline constexpr std::uint32_t kInk = 0x3b2616;  // the outline colour of all art

void rgb(cairo_t* cr, std::uint32_t hex, double alpha = 1);
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t);  // t 0 gives a
std::uint32_t lighter(std::uint32_t c, double t);
std::uint32_t darker(std::uint32_t c, double t);

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A smooth curve through the points (Catmull-Rom), closed or open.
void smooth(cairo_t* cr, const std::vector<P>& pts, bool closed = true);
void poly(cairo_t* cr, const std::vector<P>& pts, bool closed = true);

// Fills the current path with `fill` shaded towards the bottom-right, then strokes
// it with the ink; the path is consumed.
void paintShape(cairo_t* cr, std::uint32_t fill, double lineWidth, double shade = 0.18);
// Flat fill and ink outline.
void paintFlat(cairo_t* cr, std::uint32_t fill, double lineWidth);
// Vertical gradient fill of the current path (kept).
void fillVertical(cairo_t* cr, double y0, double y1, std::uint32_t top, std::uint32_t bottom, double alpha = 1);
void strokeInk(cairo_t* cr, double lineWidth, double alpha = 1);  // consumes the path
// A soft white gloss spot.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);
// A five-pointed star path.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation = 0);

// Two dot eyes and a smile centred at (cx, cy), about 20 units wide.
void eyeSmile(cairo_t* cr, double cx, double cy);

// A smiling sun with rays and a glow, radius r.
void smilingSun(cairo_t* cr, double cx, double cy, double r);

// Deterministic pseudo-random numbers for scatter (clouds, sand, stars).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    double next();  // 0..1
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint64_t s_;
};

}  // namespace gen
