// Backdrops, waves, beach, palm tree, dock and treasure chest of the live scenes,
// and the title's waves.
#include "gen/art.hpp"
#include "gen/draw.hpp"

#include <array>
#include <cmath>
#include <tuple>

namespace gen {
namespace {

// Draws the scenery pictures with cairo, each one painted from back to front so that later shapes
// hide the unfinished edges of earlier ones. addSceneryArt registers a name, a size and a drawing
// function per picture; nothing is painted until such a function is called. The full backdrops
// share this frame and horizon, and must paint sky, then land, then sea, because the sea covers
// what lies below the horizon. Random details come from generators with seeds fixed in the code or
// derived from a wave's shape. The frame size is repeated as 385 by 320 at registration, so the
// two must change together.
constexpr double kW = 385, kH = 320, kHorizon = 150;

// Six overlapping circles form one path, with offsets and radii in units of s. With cx 170 and s
// 22, the leftmost puff is centred at 148 with radius 12.1, so the cloud starts near x 136.
void cloud(cairo_t* cr, double cx, double cy, double s, double alpha = 1) {
    const P puffs[] = {{-1.0, 0.1}, {-0.45, -0.35}, {0.2, -0.5}, {0.8, -0.15}, {1.15, 0.15}, {0.0, 0.15}};
    const double radii[] = {0.55, 0.65, 0.75, 0.6, 0.45, 0.7};
    cairo_new_path(cr);
    // The circles are gathered into a single path and filled once, so a translucent cloud shows no
    // darker patches where puffs overlap.
    for (int i = 0; i < 6; ++i) ellipse(cr, cx + puffs[i].x * s, cy + puffs[i].y * s, radii[i] * s, radii[i] * s);
    cairo_save(cr);
    // The winding rule makes the overlapping circles a solid union; with the even-odd rule the
    // overlaps would become holes. The surrounding save and restore keep this setting local.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillVertical(cr, cy - s, cy + s * 0.6, 0xffffff, 0xd9ecf7, alpha);
    // The current path is not part of what cairo_restore brings back, so it has to be cleared
    // explicitly or the puffs could join the next shape.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void sky(cairo_t* cr, std::uint32_t top, std::uint32_t bottom) {
    // Reaches two units below the horizon, so the sea painted later from kHorizon overlaps it and
    // no gap can open between them.
    cairo_rectangle(cr, 0, 0, kW, kHorizon + 2);
    fillVertical(cr, 0, kHorizon, top, bottom);
    cairo_new_path(cr);
}

// Fills from the horizon to the bottom edge, which also cuts land drawn earlier to a clean
// waterline. Anything standing in front of the water has to be drawn after this call.
void sea(cairo_t* cr, std::uint32_t top, std::uint32_t bottom, bool night) {
    cairo_rectangle(cr, 0, kHorizon, kW, kH - kHorizon);
    fillVertical(cr, kHorizon, kH, top, bottom);
    cairo_new_path(cr);
    Rng rng(night ? 7 : 5);
    for (int i = 0; i < 60; ++i) {
        // The exponent crowds the ripples toward the horizon, which suggests distance. A draw of
        // 0.5 becomes about 0.38, giving y near 217 instead of the 236 that an even spread would
        // give.
        const double y = kHorizon + 6 + std::pow(rng.next(), 1.4) * (kH - kHorizon - 10);
        const double x = rng.range(0, kW);
        // Half the ripple's length, growing toward the viewer: about 6.7 at y 156 and 25.9 at y
        // 316.
        const double len = 6 + (y - kHorizon) * 0.12;
        cairo_move_to(cr, x - len, y);
        cairo_curve_to(cr, x - len / 2, y - 2, x + len / 2, y - 2, x + len, y);
    }
    // The ripples are one path stroked once, so crossing ripples do not add up to brighter spots.
    rgb(cr, 0xffffff, night ? 0.18 : 0.35);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// Paints the halo first, 2.6 times the moon's radius, then the disc over it and the craters last.
void moon(cairo_t* cr, double cx, double cy, double r) {
    gloss(cr, cx, cy, r * 2.6, r * 2.6, 0.35);
    ellipse(cr, cx, cy, r, r);
    paintShape(cr, 0xfff3b8, 2, 0.1);
    // Crater offsets and radii are fractions of r, so they scale with the moon: at r 30 the first
    // sits 9 left and 6 up with radius 5.4. The first entry names its type so that the others can
    // be plain braces.
    for (auto [dx, dy, rr] : {std::array<double, 3>{-0.3, -0.2, 0.18}, {0.35, 0.1, 0.12}, {0.0, 0.42, 0.1}}) {
        ellipse(cr, cx + dx * r, cy + dy * r, rr * r, rr * r);
        rgb(cr, 0xe9d88a, 0.8);
        cairo_fill(cr);
    }
}

// Scatters count lights between the top edge and maxY. The same seed and count give the same sky,
// since every position and size comes from this one generator.
void twinkles(cairo_t* cr, int count, std::uint64_t seed, double maxY) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(4, kW - 4), y = rng.range(4, maxY);
        const double r = rng.range(1.2, 3.4);
        // Sizes above 2.6 become stars, the rest round dots. A star takes one more random number
        // than a dot, so moving this limit also shifts the lights that follow.
        if (r > 2.6) {
            starPath(cr, x, y, r * 1.4, r * 0.6, rng.range(0, 1));
            rgb(cr, 0xfff6c8, 0.95);
        } else {
            ellipse(cr, x, y, r * 0.6, r * 0.6);
            rgb(cr, 0xffffff, 0.8);
        }
        cairo_fill(cr);
    }
}

// Closes a smoothed ridge with a straight foot at baseY. The callers put baseY below the horizon
// and paint the sea afterwards, which hides the foot. The ridge must not be empty, because its
// first and last points are read.
void hills(cairo_t* cr, const std::vector<P>& ridge, std::uint32_t fill, double baseY) {
    std::vector<P> pts = ridge;
    cairo_new_path(cr);
    smooth(cr, pts, false);
    cairo_line_to(cr, pts.back().x, baseY);
    cairo_line_to(cr, pts.front().x, baseY);
    cairo_close_path(cr);
    paintShape(cr, fill, 2, 0.15);
}

// Two mirrored curves meet at the body (x, y); s is the length of one wing, so the bird spans 2s.
void seagull(cairo_t* cr, double x, double y, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - s, y);
    cairo_curve_to(cr, x - s * 0.6, y - s * 0.6, x - s * 0.2, y - s * 0.5, x, y);
    cairo_curve_to(cr, x + s * 0.2, y - s * 0.5, x + s * 0.6, y - s * 0.6, x + s, y);
    strokeInk(cr, 1.6, 0.8);
}

// x is the left wall and the foot is fixed four units below the horizon, where the sea later
// covers it. The roof overhangs each wall by two units and rises by half the width.
void house(cairo_t* cr, double x, double w, double h, std::uint32_t wall, std::uint32_t roof, bool lit) {
    const double base = kHorizon + 4;
    cairo_rectangle(cr, x, base - h, w, h);
    paintShape(cr, wall, 1.4, 0.1);
    poly(cr, {{x - 2, base - h}, {x + w / 2, base - h - w * 0.5}, {x + w + 2, base - h}});
    paintShape(cr, roof, 1.4, 0.1);
    // Windows fill a grid of 7 by 8 units for as long as they fit. A house 20 wide and 20 high has
    // its base at 154, so rows start at 138 and 146 and columns at x + 3 and x + 10, making four
    // windows.
    for (double wy = base - h + 4; wy < base - 5; wy += 8)
        for (double wx = x + 3; wx < x + w - 4; wx += 7) {
            cairo_rectangle(cr, wx, wy, 3.5, 4);
            rgb(cr, lit ? 0xffe27a : 0x3f5f8f, lit ? 1 : 0.8);
            cairo_fill(cr);
        }
}

void lighthouse(cairo_t* cr, double x, bool night) {
    const double base = kHorizon + 6;
    // The beam goes first so that the tower and lamp room cover its starting point. It spreads
    // leftward from a point to 34 units high over a distance of 120.
    if (night) {
        poly(cr, {{x, base - 66}, {x - 120, base - 92}, {x - 120, base - 58}});
        rgb(cr, 0xfff3b0, 0.25);
        cairo_fill(cr);
    }
    poly(cr, {{x - 9, base}, {x - 6, base - 60}, {x + 6, base - 60}, {x + 9, base}});
    paintShape(cr, 0xffffff, 1.6, 0.1);
    for (double y : {base - 14, base - 34, base - 52}) {
        cairo_rectangle(cr, x - 9, y - 4, 18, 7);
        rgb(cr, 0xe23b3b);
        cairo_fill(cr);
    }
    roundRect(cr, x - 7, base - 70, 14, 10, 2);
    paintFlat(cr, night ? 0xfff08a : 0xbfe9ff, 1.4);
    poly(cr, {{x - 9, base - 70}, {x, base - 80}, {x + 9, base - 70}});
    paintFlat(cr, 0xe23b3b, 1.4);
}

// Paints the land behind the water for both day and night, so it has to run before sea(). Night
// swaps or mixes the colours and lights the windows, while the shapes stay the same.
void harbour(cairo_t* cr, bool night) {
    hills(cr, {{200, kHorizon + 4}, {250, kHorizon - 36}, {320, kHorizon - 44}, {385, kHorizon - 30}},
          night ? 0x2e5a4a : 0x6cc36a, kHorizon + 6);
    const std::uint32_t walls[] = {0xffb3a7, 0xfff1a6, 0xa9e0ff, 0xffd08a, 0xc9f2b4, 0xf7c6ff};
    const std::uint32_t roofs[] = {0xd9482b, 0x2f6fc0, 0xe07b1f, 0x8e44c8, 0xd9482b, 0x2f9f5a};
    double x = 228;
    for (int i = 0; i < 6; ++i) {
        // The remainders vary the sizes without random numbers: widths run 20, 24, 28 and repeat,
        // heights run 20, 38, 32, 26, 20, 38. With gaps of 4 the last house starts at 364 and ends
        // at 392, cut by the picture's edge.
        const double w = 20 + (i % 3) * 4, h = 20 + ((i * 7) % 4) * 6;
        const std::uint32_t wall = night ? mix(walls[i], 0x1a2a5e, 0.55) : walls[i];
        const std::uint32_t roof = night ? mix(roofs[i], 0x1a2a5e, 0.5) : roofs[i];
        house(cr, x, w, h, wall, roof, night);
        x += w + 4;
    }
    // The pier wall along the water.
    cairo_rectangle(cr, 214, kHorizon + 2, 171, 8);
    paintFlat(cr, night ? 0x4d5670 : 0xb9a27c, 1.4);
    lighthouse(cr, 44, night);
    cairo_rectangle(cr, 24, kHorizon + 4, 40, 5);
    paintFlat(cr, night ? 0x4d5670 : 0xb9a27c, 1.2);
}

// A stone quay reaching left from the pier wall by day, its top a little above
// the water, on which small figures stand far off.
void quay(cairo_t* cr) {
    // Three heights give the quay depth: the walking surface lies between top (141) and front
    // (146), and the face drops from there to foot (159), below the horizon. This is why it must
    // be painted after the sea.
    const double left = 104, right = 222, top = kHorizon - 9, front = kHorizon - 4, foot = kHorizon + 9;
    poly(cr, {{left, front}, {left + 6, top}, {right, top}, {right, front}});
    paintFlat(cr, 0xd8c6a0, 1.3);
    cairo_rectangle(cr, left, front, right - left, foot - front);
    paintShape(cr, 0xb9a27c, 1.4, 0.2);
    // The stones of its face.
    cairo_new_path(cr);
    for (int row = 0; row < 2; ++row) {
        const double y = front + 1 + row * 6.5;
        // The second row starts 7 units further right, half the spacing of 14, so the upright
        // joints are staggered as in masonry: 112, 126 and so on above, 119, 133 and so on below.
        for (double x = left + 8 + row * 7; x < right - 4; x += 14) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 5);
        }
    }
    // The level joint at 152.5 falls between the two rows of uprights, which end at 152 and begin
    // again at 153.5.
    cairo_move_to(cr, left, front + 6.5);
    cairo_line_to(cr, right, front + 6.5);
    strokeInk(cr, 0.9, 0.45);
    // Two mooring posts.
    for (double x : {left + 14, right - 30}) {
        roundRect(cr, x - 2.5, top - 6, 5, 7, 1.5);
        paintFlat(cr, 0x8a5a32, 1);
    }
}

void drawBeachBack(cairo_t* cr) {
    sky(cr, 0x4fc3f7, 0xd4f4ff);
    smilingSun(cr, 64, 52, 26);
    cloud(cr, 170, 46, 22);
    cloud(cr, 300, 80, 16);
    cloud(cr, 250, 28, 12, 0.9);
    seagull(cr, 220, 62, 7);
    seagull(cr, 236, 72, 5);
    // The islet's lowest points lie below the horizon, so the sea painted next trims it to the
    // waterline.
    hills(cr, {{270, kHorizon + 3}, {300, kHorizon - 16}, {334, kHorizon - 22}, {372, kHorizon + 3}}, 0x74c76d,
          kHorizon + 5);
    sea(cr, 0x37b6e8, 0x0f7fc0, false);
}

// A low islet near the front, a sandy shore round a grassy top, on which animals
// stand above the waves; its foot lies low enough for the second wave set to hide.
void nearIslet(cairo_t* cr) {
    cairo_new_path(cr);
    // The curve is left open and then closed by a straight line at y 300, which forms the flat
    // foot.
    smooth(cr, {{58, 300}, {82, 252}, {120, 232}, {180, 224}, {240, 222}, {290, 230}, {324, 254}, {342, 300}},
           false);
    cairo_close_path(cr);
    paintShape(cr, 0xf7dc8f, 2, 0.12);
    cairo_new_path(cr);
    smooth(cr, {{96, 246}, {128, 229}, {184, 221}, {242, 219}, {286, 227}, {306, 240}}, false);
    // The lower edge runs back from the upper edge's last point to its first, so the two curves
    // enclose the grass and meet in a corner at each end.
    smooth(cr, {{306, 240}, {270, 238}, {230, 241}, {180, 240}, {134, 243}, {96, 246}}, false);
    cairo_close_path(cr);
    paintShape(cr, 0x63c45e, 1.8, 0.15);
    // Tufts of grass and a few pebbles on the sand.
    for (auto [x, y] : {std::pair{116.0, 236.0}, {206.0, 223.0}, {276.0, 229.0}}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x - 5, y + 2);
        cairo_line_to(cr, x - 2, y - 6);
        cairo_line_to(cr, x, y + 1);
        cairo_line_to(cr, x + 3, y - 7);
        cairo_line_to(cr, x + 5, y + 2);
        paintFlat(cr, 0x4fae4a, 1.2);
    }
    for (auto [x, y, r] : {std::tuple{92.0, 268.0, 4.0}, {304.0, 262.0, 5.0}, {150.0, 256.0, 3.0}}) {
        ellipse(cr, x, y, r * 1.4, r);
        paintShape(cr, 0xbfb3a2, 1.2, 0.2);
    }
}

void drawIslandBack(cairo_t* cr) {
    sky(cr, 0x5bc0f5, 0xe3f7ff);
    cloud(cr, 80, 40, 18);
    cloud(cr, 320, 34, 24);
    cloud(cr, 210, 70, 12, 0.9);
    // A green island with a friendly volcano.
    poly(cr, {{96, kHorizon + 4}, {150, kHorizon - 70}, {170, kHorizon - 74}, {230, kHorizon + 4}});
    paintShape(cr, 0x9a7a5a, 2.2, 0.15);
    smooth(cr, {{148, kHorizon - 70}, {160, kHorizon - 62}, {172, kHorizon - 72}, {166, kHorizon - 78},
                {154, kHorizon - 78}});
    paintFlat(cr, 0xff8a3a, 1.6);
    cloud(cr, 168, kHorizon - 96, 9, 0.85);
    hills(cr, {{40, kHorizon + 4}, {90, kHorizon - 28}, {150, kHorizon - 18}, {210, kHorizon - 34},
               {270, kHorizon - 14}, {330, kHorizon + 4}},
          0x4fb85a, kHorizon + 6);
    // The shore strip peaks at kHorizon - 2 and its ends lie at kHorizon + 6. Once the sea covers
    // everything from the horizon down, a beach about two units high remains.
    smooth(cr, {{60, kHorizon + 6}, {150, kHorizon - 2}, {250, kHorizon - 2}, {320, kHorizon + 6}}, false);
    cairo_line_to(cr, 60, kHorizon + 6);
    cairo_close_path(cr);
    paintFlat(cr, 0xf7dc8f, 1.4);
    sea(cr, 0x3bc2ea, 0x1182c4, false);
    // Comes after the sea because the islet lies in front of it; painted earlier, it would be
    // covered completely.
    nearIslet(cr);
}

// The harbour is common to both versions and goes before the sea in each. The quay is added by day
// only, after the water it stands in.
void drawPierBack(cairo_t* cr, bool night) {
    if (night) {
        sky(cr, 0x14224f, 0x4a5fa8);
        twinkles(cr, 70, 3, kHorizon - 30);
        moon(cr, 140, 50, 20);
    } else {
        sky(cr, 0x58c4f6, 0xe0f6ff);
        smilingSun(cr, 150, 44, 20);
        cloud(cr, 70, 60, 16);
        cloud(cr, 300, 40, 20);
    }
    harbour(cr, night);
    if (night) {
        sea(cr, 0x294d8f, 0x0f2352, true);
    } else {
        sea(cr, 0x39b8e6, 0x0f7dbd, false);
        quay(cr);
    }
}

void drawNightShipBack(cairo_t* cr) {
    sky(cr, 0x101c45, 0x44589e);
    twinkles(cr, 90, 9, kHorizon - 20);
    moon(cr, 300, 58, 30);
    cloud(cr, 110, 70, 14, 0.25);
    hills(cr, {{0, kHorizon + 3}, {40, kHorizon - 12}, {90, kHorizon + 3}}, 0x22385e, kHorizon + 5);
    sea(cr, 0x2a4f92, 0x0d1f4d, true);
    // The moon's path on the water.
    for (int i = 0; i < 9; ++i) {
        // Each bar is lower, wider and fainter than the one before: from y 160, width 18 and
        // opacity 0.45 to y 288, width 58 and opacity 0.21. The centre at x 300 has to follow the
        // moon's x above.
        const double y = kHorizon + 10 + i * 16, w = 18 + i * 5;
        roundRect(cr, 300 - w / 2, y, w, 4, 2);
        rgb(cr, 0xfff3b8, 0.45 - i * 0.03);
        cairo_fill(cr);
    }
}

// A band of water with a scalloped, foamy crest.
struct WaveLook {
    // Gradient colours of the water, at the crest and at the bottom edge of the picture.
    std::uint32_t top, bottom;
    // Lengths are in picture units and phase is in radians. crest is the mean height of the
    // surface, measured down from the top edge; it should exceed 1.35 times amplitude, or the
    // highest peaks are cut off.
    double amplitude, wavelength, phase, crest;
};

// w and h must match the size of the picture being drawn. The water body, the foam and the line
// beneath it all take their height from crestY, so they stay aligned when the look changes.
void drawWave(cairo_t* cr, double w, double h, const WaveLook& look) {
    const int steps = 160;
    // A second, smaller sine at 0.47 of the wavelength makes neighbouring crests differ. Together
    // they stray at most 1.35 amplitudes from crest: with amplitude 5 and crest 14, the surface
    // stays between 7.25 and 20.75.
    auto crestY = [&](double x) {
        return look.crest + look.amplitude * std::sin(2 * M_PI * x / look.wavelength + look.phase) +
               look.amplitude * 0.35 * std::sin(2 * M_PI * x / (look.wavelength * 0.47) + look.phase * 1.7);
    };
    cairo_new_path(cr);
    cairo_move_to(cr, -2, h + 2);
    for (int i = 0; i <= steps; ++i) {
        // The outline starts and ends two units outside the picture, so its side edges never show.
        // For a width of 385 the steps are about 2.4 units, short enough for the straight pieces
        // to look curved.
        const double x = -2 + (w + 4) * i / steps;
        cairo_line_to(cr, x, crestY(x));
    }
    cairo_line_to(cr, w + 2, h + 2);
    cairo_close_path(cr);
    fillVertical(cr, look.crest - look.amplitude, h, look.top, look.bottom);
    cairo_new_path(cr);
    // Foam: white scallops riding the crest.
    for (double x = look.wavelength * 0.1; x < w + look.wavelength / 3; x += look.wavelength / 3) {
        // Scallops are a third of a wavelength apart and two ninths wide. At wavelength 96 that
        // means one every 32 units, about 21 wide, with gaps of about 11 between them.
        const double y = crestY(x);
        ellipse(cr, x, y + 1.2, look.wavelength / 9, 2.4);
    }
    rgb(cr, 0xffffff, 0.85);
    cairo_fill(cr);
    cairo_new_path(cr);
    for (int i = 0; i <= steps; ++i) {
        const double x = -2 + (w + 4) * i / steps;
        if (i == 0)
            cairo_move_to(cr, x, crestY(x) + 5);
        else
            cairo_line_to(cr, x, crestY(x) + 5);
    }
    rgb(cr, 0xffffff, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Little curls and bubbles in the body.
    Rng rng(static_cast<std::uint64_t>(look.wavelength * 10 + look.crest));
    // The number of curls follows the width: 17 for 385 and 27 for 600. The seed comes from
    // wavelength and crest, so waves of different shape get different curls that stay the same
    // from run to run.
    for (int i = 0; i < static_cast<int>(w / 22); ++i) {
        const double x = rng.range(0, w), y = rng.range(look.crest + 12, h - 4);
        // In a picture too shallow to leave room between crest + 12 and h - 4, the range is
        // reversed and this skips curls that would fall below the lower limit.
        if (y > h - 4) continue;
        cairo_new_path(cr);
        // With y pointing down, the angles from 1.1 to 1.9 pi pass over the top of the circle, so
        // each curl is a small arch open at the bottom.
        cairo_arc(cr, x, y, rng.range(3, 6), M_PI * 1.1, M_PI * 1.9);
        rgb(cr, 0xffffff, 0.3);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
}

void drawBeach(cairo_t* cr) {
    // The shoreline runs from -4 to 389, past both sides of the 385 wide picture, so the ink drawn
    // around the sand leaves no upright line at the edges.
    const std::vector<P> edge = {{-4, 18}, {60, 22}, {120, 40}, {170, 66}, {210, 74}, {250, 56}, {300, 42}, {389, 30}};
    // Rebuilds the sand's path on demand, because filling and clipping use up the current path and
    // the shape is needed for the foam, the sand and each grain.
    auto shore = [&]() {
        cairo_new_path(cr);
        smooth(cr, edge, false);
        cairo_line_to(cr, 389, 129);
        cairo_line_to(cr, -4, 129);
        cairo_close_path(cr);
    };
    // Wet sand and foam just above the edge.
    cairo_save(cr);
    // The same shape moved up by five units is painted white first. The sand then covers all but a
    // thin rim along the shore, which is the foam.
    cairo_translate(cr, 0, -5);
    shore();
    rgb(cr, 0xffffff, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    shore();
    fillVertical(cr, 18, 125, 0xf9e3a0, 0xf0c46a);
    strokeInk(cr, 2.4);
    Rng rng(21);
    for (int i = 0; i < 140; ++i) {
        const double x = rng.range(0, 385), y = rng.range(30, 124);
        cairo_save(cr);
        // Grains are spread over a plain rectangle and clipped to the sand. Near x 210 the shore
        // lies at y 74, so a grain at y 40 there leaves no mark. A clip can only shrink, hence the
        // save and restore around each grain.
        shore();
        cairo_clip(cr);
        ellipse(cr, x, y, 1.1, 0.8);
        rgb(cr, 0xc99a48, 0.7);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // A starfish and two shells.
    starPath(cr, 150, 100, 11, 5, 0.3);
    paintShape(cr, 0xff7a59, 1.8);
    for (auto [x, y, c] : {std::tuple{40.0, 96.0, 0xffb3c7u}, std::tuple{300.0, 104.0, 0xfff1e0u}}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x - 9, y + 4);
        cairo_curve_to(cr, x - 10, y - 10, x + 10, y - 10, x + 9, y + 4);
        cairo_close_path(cr);
        paintShape(cr, c, 1.6);
        for (int k = -2; k <= 2; ++k) {
            cairo_move_to(cr, x, y + 3);
            cairo_line_to(cr, x + k * 3.5, y - 5);
        }
        strokeInk(cr, 1, 0.6);
    }
}

// The leaf starts at base and points along angle in radians, where negative values point upward
// because y grows downward. droop is the share of the length by which the tip sinks.
void palmLeaf(cairo_t* cr, P base, double angle, double len, double droop) {
    const double ca = std::cos(angle), sa = std::sin(angle);
    // Gives a point at fraction t of the length, on one edge for side 1 or -1 and on the midrib
    // for 0. The width vanishes at both ends, and the sag grows with the square of t straight down
    // the picture, whatever the angle. For length 110 and droop 0.45, the middle is 17.6 wide to
    // each side and sinks 12.4, the tip 49.5.
    auto at = [&](double t, double side) {
        const double along = t * len, bend = droop * t * t * len, width = side * std::sin(M_PI * t) * len * 0.16;
        return P{base.x + ca * along - sa * width, base.y + sa * along + ca * width + bend};
    };
    cairo_new_path(cr);
    const P s = at(0, 0);
    cairo_move_to(cr, s.x, s.y);
    for (int i = 1; i <= 12; ++i) {
        const P p = at(i / 12.0, 1);
        cairo_line_to(cr, p.x, p.y);
    }
    // Returns along the other edge from tip to base, so the outline closes without crossing
    // itself.
    for (int i = 12; i >= 0; --i) {
        const P p = at(i / 12.0, -1);
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    paintShape(cr, 0x3fae4a, 2.6, 0.25);
    cairo_new_path(cr);
    for (int i = 0; i <= 12; ++i) {
        const P p = at(i / 12.0, 0);
        if (i == 0)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
    }
    rgb(cr, 0x1f7a34, 0.8);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void drawPalmTree(cairo_t* cr) {
    // Trunk: one tapering, leaning curve with rings.
    const P base{356, 322}, top{322, 80};
    // A straight line from base to top, bowed left by up to 18 units. Halfway up it gives x 321
    // instead of 339, at y 201. The base at y 322 lies just below the picture, which hides the
    // trunk's foot.
    auto centre = [&](double t) {
        return P{base.x + (top.x - base.x) * t - std::sin(t * M_PI) * 18, base.y + (top.y - base.y) * t};
    };
    // Half the trunk's width, from 14 at the foot to 8 at the top. It is applied horizontally, not
    // at right angles to the lean.
    auto half = [](double t) { return 14 - t * 6; };
    std::vector<P> left, right;
    for (int i = 0; i <= 24; ++i) {
        const double t = i / 24.0;
        const P c = centre(t);
        left.push_back({c.x - half(t), c.y});
        right.push_back({c.x + half(t), c.y});
    }
    cairo_new_path(cr);
    cairo_move_to(cr, left[0].x, left[0].y);
    for (const P& p : left) cairo_line_to(cr, p.x, p.y);
    // The right side is walked from top to bottom; taken in stored order, it would make the
    // outline cross itself.
    for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->x, it->y);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(330, 0, 372, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.86, 0.6, 0.33);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.39, 0.19);
    cairo_set_source(cr, g);
    // Keeps the path after filling so that strokeInk can outline the same trunk.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    strokeInk(cr, 2.6);
    for (int i = 1; i < 14; ++i) {
        const double t = i / 14.0;
        const P c = centre(t);
        cairo_new_path(cr);
        cairo_move_to(cr, c.x - half(t) + 1, c.y - 2);
        cairo_curve_to(cr, c.x - half(t) / 2, c.y + 3, c.x + half(t) / 2, c.y + 3, c.x + half(t) - 1, c.y - 2);
        strokeInk(cr, 1.6, 0.6);
    }
    // Leaves, then coconuts in front of them.
    const double angles[] = {-2.9, -2.4, -1.9, -1.2, -0.6, -0.1, 0.4, 3.4};
    const double lengths[] = {110, 96, 80, 70, 84, 100, 90, 96};
    // Leaves spring from the top of the trunk and later ones cover earlier ones. Those reaching
    // far right are cut by the picture's edge: the one of length 100 at -0.1 ends near x 421.
    for (int i = 0; i < 8; ++i) palmLeaf(cr, top, angles[i], lengths[i], 0.45);
    for (auto [x, y] : {std::pair{314.0, 90.0}, std::pair{330.0, 92.0}, std::pair{322.0, 102.0}}) {
        ellipse(cr, x, y, 8, 8);
        paintShape(cr, 0x7a4a24, 2);
        gloss(cr, x - 2, y - 3, 3, 2, 0.5);
    }
}

// The dock: a wide pier in the foreground, its deck reaching from the left
// edge to a slanted end, its front edge low in the picture so that animals
// placed at the bottom of the live scene sit on it, and one tall mooring pile
// rising behind the deck whose cap a small bird can perch on.
void drawDock(cairo_t* cr) {
    const std::uint32_t wood = 0xb07a45;
    // Piles under the front beam, where they meet the water.
    for (double x : {14.0, 84.0, 154.0, 224.0}) {
        // The piles run from 150 to 170 in a picture 164 high, so the bottom edge cuts them. The
        // front beam, painted later, hides their upper ten units.
        roundRect(cr, x, 150, 16, 20, 3);
        paintShape(cr, darker(wood, 0.25), 2.4);
    }
    // The tall mooring pile behind the deck, with two rope bands and a cap.
    roundRect(cr, 106, 16, 22, 100, 5);
    // The pile reaches down to y 116, and the deck painted later from y 104 covers its foot, which
    // places it behind the deck.
    paintShape(cr, wood, 2.6);
    for (double y : {40.0, 50.0}) {
        roundRect(cr, 104, y, 26, 6, 3);
        paintFlat(cr, 0xe9d08a, 1.4);
    }
    ellipse(cr, 117, 15, 15, 5);
    paintShape(cr, lighter(wood, 0.25), 2.4, 0.1);
    // The deck in perspective: the back edge higher and shorter than the front.
    const std::vector<P> deck = {{-4, 104}, {226, 104}, {262, 150}, {-4, 150}};
    poly(cr, deck);
    paintShape(cr, wood, 2.6, 0.12);
    cairo_save(cr);
    poly(cr, deck);
    // The plank lines are drawn to the full width of 262 and the clip trims them to the slanted
    // end, which lies near x 235 at y 115.
    cairo_clip(cr);
    for (double y : {115.0, 127.0, 139.0}) {
        cairo_move_to(cr, -4, y);
        cairo_line_to(cr, 262, y);
    }
    rgb(cr, darker(wood, 0.35), 0.55);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    for (double x = 8; x < 250; x += 34) {
        cairo_move_to(cr, x, 104);
        cairo_line_to(cr, x + 4, 115);
        // Plank ends in the third row sit 17 units from those in the first, half the spacing of
        // 34, so the joints do not line up.
        cairo_move_to(cr, x + 17, 127);
        cairo_line_to(cr, x + 21, 139);
    }
    rgb(cr, darker(wood, 0.35), 0.45);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    gloss(cr, 90, 112, 70, 4, 0.25);
    // Drops the clip, because the beam lies wholly below the deck and would not appear otherwise.
    cairo_restore(cr);
    // The front beam.
    poly(cr, {{-4, 150}, {262, 150}, {262, 160}, {-4, 160}});
    paintShape(cr, darker(wood, 0.15), 2.6);
    // Short bollards on the front edge.
    for (double x : {24.0, 246.0}) {
        roundRect(cr, x - 7, 128, 14, 24, 5);
        paintShape(cr, darker(wood, 0.1), 2.4);
        ellipse(cr, x, 129, 7, 2.5);
        paintFlat(cr, lighter(wood, 0.3), 1.6);
    }
    // A barrel and a crate on the planks.
    roundRect(cr, 44, 80, 30, 36, 9);
    paintShape(cr, 0xc17e3b, 2.4);
    for (double y : {88.0, 105.0}) {
        cairo_rectangle(cr, 44, y, 30, 3.5);
        rgb(cr, 0x6d6d78);
        cairo_fill(cr);
    }
    roundRect(cr, 160, 82, 36, 32, 3);
    paintShape(cr, 0xd9a25e, 2.4);
    cairo_move_to(cr, 160, 82);
    cairo_line_to(cr, 196, 114);
    cairo_move_to(cr, 196, 82);
    cairo_line_to(cr, 160, 114);
    strokeInk(cr, 2);
}

// The disc is flattened to 0.8 of its width, and the inner ring keeps that ratio (0.55 against
// 0.44 of r), so both seem to lie at the same tilt.
void coin(cairo_t* cr, double x, double y, double r) {
    ellipse(cr, x, y, r, r * 0.8);
    paintShape(cr, 0xffcc2e, 1.6, 0.25);
    ellipse(cr, x, y, r * 0.55, r * 0.44);
    rgb(cr, 0xf29a12, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The order gives the chest its depth: open lid, heap, coins, gems and pearls, then the front of
// the chest. The front begins at y 88 and hides the lower edge of the heap, which runs down to
// about 96.
void drawTreasure(cairo_t* cr) {
    const std::uint32_t wood = 0x9a5a2a, gold = 0xf6c234;
    // Open lid, leaning back.
    poly(cr, {{30, 74}, {44, 16}, {164, 16}, {178, 74}});
    paintShape(cr, wood, 3.2);
    roundRect(cr, 40, 22, 128, 12, 5);
    paintFlat(cr, darker(wood, 0.25), 0);
    for (double x : {40.0, 156.0}) {
        poly(cr, {{x, 18}, {x + 12, 18}, {x + 16, 74}, {x - 4, 74}});
        paintFlat(cr, gold, 2.2);
    }
    // Heap of treasure.
    smooth(cr, {{22, 96}, {50, 58}, {86, 44}, {122, 50}, {160, 56}, {188, 94}});
    paintShape(cr, gold, 2.6, 0.3);
    Rng rng(33);
    for (int i = 0; i < 26; ++i) coin(cr, rng.range(36, 172), rng.range(58, 94), rng.range(6, 9));
    // Gems and a pearl string.
    const std::uint32_t gems[] = {0xe23b6b, 0x2fb35a, 0x2f8fe0, 0x9b4ad8};
    for (int i = 0; i < 4; ++i) {
        // Gems stand 32 units apart, from x 56 to 152, alternating between y 66 and 76.
        const double x = 56 + i * 32, y = 66 + (i % 2) * 10;
        poly(cr, {{x, y - 9}, {x + 8, y - 2}, {x + 5, y + 7}, {x - 5, y + 7}, {x - 8, y - 2}});
        paintShape(cr, gems[i], 1.8, 0.3);
        gloss(cr, x - 2, y - 3, 3, 2.5, 0.9);
    }
    for (int i = 0; i < 9; ++i) {
        ellipse(cr, 120 + i * 7, 80 + std::sin(i * 0.8) * 6, 3.2, 3.2);
        paintFlat(cr, 0xfffaf0, 1);
    }
    // Chest body with bands and a lock.
    roundRect(cr, 20, 88, 168, 78, 8);
    paintShape(cr, wood, 3.2);
    for (double y = 100; y < 160; y += 14) {
        cairo_move_to(cr, 22, y);
        cairo_line_to(cr, 186, y);
    }
    rgb(cr, darker(wood, 0.35), 0.5);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    for (double x : {34.0, 162.0}) {
        cairo_rectangle(cr, x, 88, 12, 78);
        paintFlat(cr, gold, 2.2);
    }
    roundRect(cr, 20, 88, 168, 12, 5);
    paintFlat(cr, gold, 2.4);
    roundRect(cr, 92, 100, 24, 28, 5);
    paintShape(cr, gold, 2.4);
    ellipse(cr, 104, 111, 3.5, 3.5);
    rgb(cr, kInk);
    cairo_fill(cr);
    // This wedge widens downward from the round hole above it, and both are filled in the same ink
    // so they read as one keyhole.
    poly(cr, {{102, 112}, {106, 112}, {107, 121}, {101, 121}});
    rgb(cr, kInk);
    cairo_fill(cr);
    gloss(cr, 70, 52, 20, 8, 0.5);
}

}  // namespace

// Appends to the caller's list and leaves existing entries in place. The backdrops cover their
// whole area and are named as JPEG; the other pictures leave parts unpainted and are named as PNG,
// which can keep transparency.
void addSceneryArt(std::vector<ImageArt>& images) {
    images.push_back({"skerrowsprites/beachback.jpg", 385, 320, drawBeachBack});
    images.push_back({"skerrowsprites/islandback.jpg", 385, 320, drawIslandBack});
    images.push_back({"skerrowsprites/pierdayback.jpg", 385, 320, [](cairo_t* cr) { drawPierBack(cr, false); }});
    images.push_back({"skerrowsprites/piernightback.jpg", 385, 320, [](cairo_t* cr) { drawPierBack(cr, true); }});
    images.push_back({"skerrowsprites/nightshipback.jpg", 385, 320, drawNightShipBack});
    // Back to front the wave images get darker and bolder.
    images.push_back({"skerrowsprites/wave2b.png", 385, 45,
                      [](cairo_t* cr) { drawWave(cr, 385, 45, {0x8fe0fb, 0x4cc0ee, 3, 96, 0.3, 10}); }});
    // The braces fill WaveLook in field order: two colours, amplitude 4, wavelength 110, phase
    // 1.9, crest 12. The width and height appear twice and must agree, since drawWave cannot see
    // the picture's real size.
    images.push_back({"skerrowsprites/wave2a.png", 385, 65,
                      [](cairo_t* cr) { drawWave(cr, 385, 65, {0x5ccdf5, 0x2aa6e0, 4, 110, 1.9, 12}); }});
    images.push_back({"skerrowsprites/wave2.png", 385, 93,
                      [](cairo_t* cr) { drawWave(cr, 385, 93, {0x36b4ec, 0x1379c2, 5, 128, 0.9, 14}); }});
    images.push_back({"skerrowsprites/wave1b.png", 385, 44,
                      [](cairo_t* cr) { drawWave(cr, 385, 44, {0x7fdcf8, 0x45bcec, 3, 90, 2.4, 10}); }});
    images.push_back({"skerrowsprites/wave1a.png", 385, 56,
                      [](cairo_t* cr) { drawWave(cr, 385, 56, {0x55c9f3, 0x279fdc, 4, 104, 0.6, 11}); }});
    images.push_back({"skerrowsprites/wave1.png", 385, 93,
                      [](cairo_t* cr) { drawWave(cr, 385, 93, {0x2fb0ea, 0x1170bd, 5, 120, 2.2, 14}); }});
    // The two waves of the title and the parents' section lie low and calm, so
    // their foam passes between the section's text lines (y 231 to 247 and
    // below 293 on the stage) at either end of the bob.
    images.push_back({"skerrowsprites/wave3.png", 600, 140,
                      [](cairo_t* cr) { drawWave(cr, 600, 140, {0x4cc4f2, 0x1a86cc, 2.5, 140, 1.2, 39}); }});
    images.push_back({"skerrowsprites/wave3b.png", 600, 90,
                      [](cairo_t* cr) { drawWave(cr, 600, 90, {0x2aa8e6, 0x0f64ad, 3, 120, 0.4, 47}); }});
    images.push_back({"skerrowsprites/beach.png", 385, 125, drawBeach});
    images.push_back({"skerrowsprites/palmtree.png", 385, 320, drawPalmTree});
    images.push_back({"skerrowsprites/dock.png", 385, 164, drawDock});
    images.push_back({"skerrowsprites/treasure.png", 208, 171, drawTreasure});
}

}  // namespace gen
