// The two ships (hull and sails as separate images) and the flag sheet. The sails
// stand on the hull at the rig's offsets, so the masts are drawn where the flags
// fly: the flag's hoist is at the right end of its frame.
#include "gen/art.hpp"
#include "gen/draw.hpp"

#include "skerrowsprites/skerrowsprites.hpp"

#include <cmath>
#include <string>

namespace gen {
namespace {

// Colours are 0xRRGGBB. The hero flag does more than recolour: it chooses the lifebuoy or the star
// on the hull, the kind of stripes on the sails and the anchor or the sun as emblem.
struct ShipLook {
    std::uint32_t hull, band, lower, trim, sail, sailStripe, emblem;
    bool hero;
};

// The initialisers follow the field order. All seven colours share one type, so a swapped pair
// still compiles and only shows in the picture.
constexpr ShipLook kSkerrow{0xa2602f, 0xf4c232, 0x6b3a1e, 0x7a3fa0, 0xfbf1d8, 0xb98ad6, 0xf6b21f, false};
constexpr ShipLook kHero{0x2f6fc0, 0xffffff, 0x1f3f78, 0xe23b3b, 0xffffff, 0xe84a4a, 0xe23b3b, true};

// The hull outline in a 385 x 154 box; the hero hull squeezes it to its height.
std::vector<P> hullOutline(double sy) {
    // hullPath reads only the first nine points, for the straight edges. Its curves spell out
    // their own end points, such as (320, 132) and (84, 140), so a change to the belly has to be
    // made there.
    std::vector<P> pts = {{10, 20}, {94, 20}, {96, 66}, {272, 66}, {274, 40}, {344, 40}, {364, 44}, {378, 52},
                          {372, 80}, {354, 110}, {320, 132}, {200, 144}, {84, 140}, {38, 126}, {20, 100}, {12, 60}};
    // Only y is scaled. x keeps the full 385 units so that the hull still lines up with the masts
    // of the sails image.
    for (P& p : pts) p.y *= sy;
    return pts;
}

void hullPath(cairo_t* cr, double sy) {
    const std::vector<P> pts = hullOutline(sy);
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    // Straight decks and rails, smooth belly.
    for (size_t i = 1; i <= 8; ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    // Each curve starts where the last one ended, and the final one returns to the first point,
    // (10, 20). The y values need the same sy as the points, or the belly would come away from the
    // rails on the lower hull.
    cairo_curve_to(cr, 368 * 1.0, 96 * sy, 348 * 1.0, 122 * sy, 320, 132 * sy);
    cairo_curve_to(cr, 270, 146 * sy, 130, 148 * sy, 84, 140 * sy);
    cairo_curve_to(cr, 56, 136 * sy, 28, 118 * sy, 20, 100 * sy);
    cairo_curve_to(cr, 14, 84 * sy, 10, 50 * sy, 10, 20 * sy);
    cairo_close_path(cr);
}

void drawHull(cairo_t* cr, const ShipLook& look, double height) {
    // 1 for a height of 154 and about 0.955 for 147, where the lowest outline point moves from y
    // 144 to about 137.5.
    const double sy = height / 154.0;
    const double ink = 3.6;
    // Bowsprit and its rope, behind the hull.
    cairo_new_path(cr);
    // The spar is stroked twice, 9 wide in ink and then 5 wide in brown, which leaves a rim of 2
    // units on both sides. Stroking clears the path, so the line is built again, while the round
    // cap stays set for the second stroke.
    cairo_move_to(cr, 340, 46 * sy);
    cairo_line_to(cr, 382, 7);
    rgb(cr, kInk);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, 340, 46 * sy);
    cairo_line_to(cr, 382, 7);
    rgb(cr, 0x8a5a32);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_move_to(cr, 380, 9);
    cairo_curve_to(cr, 384, 40 * sy, 380, 60 * sy, 372, 80 * sy);
    strokeInk(cr, 1.4, 0.8);
    // Railing posts on the waist, so riders peek over and through it.
    for (double x = 100; x < 272; x += 13) {
        // The posts reach down to 67 * sy, just past the deck line at 66 * sy. The hull is painted
        // after them and covers their feet.
        cairo_rectangle(cr, x, 54 * sy, 3.5, 13 * sy);
        rgb(cr, darker(look.hull, 0.2));
        cairo_fill(cr);
    }
    roundRect(cr, 94, 51 * sy, 182, 5 * sy, 2);
    paintFlat(cr, look.trim, 1.8);

    hullPath(cr, sy);
    paintShape(cr, look.hull, 0, 0.2);
    // From here to the matching restore the hull outline is the clip, so planks, paint and
    // fittings can run past the edges and be trimmed.
    cairo_save(cr);
    hullPath(cr, sy);
    cairo_clip(cr);
    // Planks.
    for (double y = 30; y < 150; y += 12) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, y * sy);
        // Each plank line sags by 4 units amidships and ends 4 higher at the bow than its starting
        // value, which gives the flat shape some curve.
        cairo_curve_to(cr, 130, (y + 4) * sy, 260, (y + 4) * sy, 385, (y - 4) * sy);
        rgb(cr, darker(look.hull, 0.3), 0.35);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    // Painted lower hull and the bright band.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 112 * sy);
    cairo_curve_to(cr, 130, 120 * sy, 260, 120 * sy, 385, 100 * sy);
    // 160 lies below the hull at either height, so this edge needs no scaling; the clip cuts the
    // paint off at the belly.
    cairo_line_to(cr, 385, 160);
    cairo_line_to(cr, 0, 160);
    cairo_close_path(cr);
    rgb(cr, look.lower);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 74 * sy);
    cairo_curve_to(cr, 130, 82 * sy, 260, 82 * sy, 385, 70 * sy);
    cairo_line_to(cr, 385, 80 * sy);
    cairo_curve_to(cr, 260, 93 * sy, 130, 93 * sy, 0, 85 * sy);
    cairo_close_path(cr);
    rgb(cr, look.band);
    // The path is kept after the fill so that the ink stroke follows the same band.
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.6);
    // Portholes.
    for (int i = 0; i < 6; ++i) {
        // The first and last portholes sit 2 units higher than the rest, in keeping with the
        // sagging band: with sy 1 they are at y 100 and the others at 102.
        const double x = 118 + i * 38, y = 101 * sy + (i == 0 || i == 5 ? -1 : 1);
        ellipse(cr, x, y, 8, 8 * sy);
        paintFlat(cr, look.band, 2.4);
        ellipse(cr, x, y, 5, 5 * sy);
        paintFlat(cr, 0x2b3f6b, 0);
        gloss(cr, x - 1.5, y - 1.8, 2.5, 2, 0.8);
    }
    // Stern windows, glowing.
    for (int i = 0; i < 3; ++i) {
        roundRect(cr, 22 + i * 22, 32 * sy, 14, 16 * sy, 4);
        paintFlat(cr, 0xffe27a, 2);
    }
    // A lifebuoy on the hero ship, a lantern shine on the other.
    if (look.hero) {
        ellipse(cr, 310, 60 * sy, 11, 11 * sy);
        paintFlat(cr, 0xffffff, 2.2);
        for (int q = 0; q < 4; ++q) {
            // Without a new path cairo_arc would join the previous end point to the arc with a
            // straight line. Each arc covers 45 degrees of a 90 degree step, so red and white
            // alternate around the ring.
            cairo_new_path(cr);
            cairo_arc(cr, 310, 60 * sy, 8.5, q * M_PI / 2, q * M_PI / 2 + M_PI / 4);
            rgb(cr, 0xe23b3b);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
        // The hole is painted in the hull's colour over the ring, not cut out of the image.
        ellipse(cr, 310, 60 * sy, 5, 5 * sy);
        paintFlat(cr, look.hull, 1.6);
    } else {
        starPath(cr, 310, 58 * sy, 10, 4.5, 0);
        paintFlat(cr, look.band, 1.8);
    }
    cairo_restore(cr);
    // The outline is inked after the clip is gone. Inside the clip the outer half of the 3.6 wide
    // stroke would be lost.
    hullPath(cr, sy);
    strokeInk(cr, ink);
    gloss(cr, 200, 36 * sy + 40, 80, 10, 0.18);
}

// The masts' x positions and the tops where the flags fly, in sails-image units.
struct Mast {
    double x, top;
};
// Ordered from stern to bow, and drawSails picks them by index: 0 is the mizzen, 1 the main mast
// and 2 the fore mast. Both ships share these values.
constexpr Mast kMasts[3] = {{80, 37}, {172, 1.5}, {275, 43}};

// Builds the path only; painting, clipping or stroking is up to the caller. The sides bulge past
// the given half widths by less than 6 units, and the foot hangs about 10.5 below `bottom` at its
// middle, so neighbouring parts need that room.
void sailShape(cairo_t* cr, double cx, double top, double bottom, double topHalf, double bottomHalf) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - topHalf, top);
    cairo_curve_to(cr, cx - topHalf / 2, top + 4, cx + topHalf / 2, top + 4, cx + topHalf, top);
    cairo_curve_to(cr, cx + bottomHalf + 6, top + (bottom - top) * 0.45, cx + bottomHalf + 4, bottom - 10,
                   cx + bottomHalf, bottom);
    cairo_curve_to(cr, cx + bottomHalf / 2, bottom + 14, cx - bottomHalf / 2, bottom + 14, cx - bottomHalf, bottom);
    cairo_curve_to(cr, cx - bottomHalf - 4, bottom - 10, cx - bottomHalf - 6, top + (bottom - top) * 0.45,
                   cx - topHalf, top);
    cairo_close_path(cr);
}

// Works from the cloth outwards: fill, then stripes and shading inside a clip, then the emblem,
// and the ink outline last so that nothing covers it. The path is rebuilt for each stage because
// the drawing in between replaces it.
void sail(cairo_t* cr, const ShipLook& look, double cx, double top, double bottom, double topHalf,
          double bottomHalf, bool emblem) {
    sailShape(cr, cx, top, bottom, topHalf, bottomHalf);
    paintShape(cr, look.sail, 0, 0.14);
    cairo_save(cr);
    sailShape(cr, cx, top, bottom, topHalf, bottomHalf);
    cairo_clip(cr);
    if (look.hero) {
        // Red stripes.
        for (double x = cx - bottomHalf + (2 * bottomHalf) / 7; x < cx + bottomHalf; x += 2 * (2 * bottomHalf) / 7) {
            cairo_rectangle(cr, x, top - 5, (2 * bottomHalf) / 7, bottom - top + 20);
            rgb(cr, look.sailStripe, 0.85);
            cairo_fill(cr);
        }
    } else {
        // Two soft purple stripes and a patch.
        for (double f : {0.3, 0.7}) {
            // The stripes overshoot by 8 on either side, more than the sail's bulge, so the clip
            // and not the rectangle shapes their ends.
            cairo_rectangle(cr, cx - bottomHalf - 8, top + (bottom - top) * f - 3, 2 * bottomHalf + 16, 6);
            rgb(cr, look.sailStripe, 0.55);
            cairo_fill(cr);
        }
        roundRect(cr, cx + bottomHalf * 0.35, top + (bottom - top) * 0.45, 14, 12, 2);
        paintFlat(cr, 0xe9d6a8, 1.2);
    }
    // Billow shading.
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - bottomHalf, 0, cx + bottomHalf, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 0.45, 0.35, 0.22);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.45, 0.35, 0.25);
    cairo_set_source(cr, g);
    // Paints the whole clip region, so without the sail clip the shade would cover the entire
    // image.
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    if (emblem) {
        const double ey = top + (bottom - top) * 0.5;
        if (look.hero) {
            // A round badge with an anchor.
            ellipse(cr, cx, ey, 21, 21);
            paintFlat(cr, 0xffffff, 2.6);
            cairo_new_path(cr);
            cairo_move_to(cr, cx, ey - 13);
            cairo_line_to(cr, cx, ey + 12);
            cairo_move_to(cr, cx - 7, ey - 6);
            cairo_line_to(cr, cx + 7, ey - 6);
            cairo_move_to(cr, cx - 12, ey + 3);
            cairo_curve_to(cr, cx - 10, ey + 13, cx + 10, ey + 13, cx + 12, ey + 3);
            rgb(cr, 0x1f3f78);
            cairo_set_line_width(cr, 3.6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            ellipse(cr, cx, ey - 15, 3.5, 3.5);
            rgb(cr, 0x1f3f78);
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
        } else {
            // A smiling sun.
            for (int i = 0; i < 12; ++i) {
                const double a = i * M_PI / 6;
                // Twelve rays, 30 degrees apart. Their bases lie at radius 17, so the disc of
                // radius 18 drawn afterwards hides them.
                poly(cr, {{cx + 17 * std::cos(a - 0.16), ey + 17 * std::sin(a - 0.16)},
                          {cx + 26 * std::cos(a), ey + 26 * std::sin(a)},
                          {cx + 17 * std::cos(a + 0.16), ey + 17 * std::sin(a + 0.16)}});
                paintFlat(cr, look.emblem, 1.4);
            }
            ellipse(cr, cx, ey, 18, 18);
            paintShape(cr, look.emblem, 2.2);
            eyeSmile(cr, cx, ey);
        }
    }
    sailShape(cr, cx, top, bottom, topHalf, bottomHalf);
    strokeInk(cr, 2.8);
}

void yard(cairo_t* cr, double cx, double y, double half) {
    roundRect(cr, cx - half, y - 3, 2 * half, 6, 3);
    paintFlat(cr, 0x8a5a32, 1.8);
}

// Height sets only how far the masts and rigging run down. Sails, yards and jib stand at fixed
// coordinates, so unlike drawHull this does not scale with it.
void drawSails(cairo_t* cr, const ShipLook& look, double height) {
    const double bottom = height;  // masts run down behind the hull
    // Rigging lines.
    cairo_save(cr);
    rgb(cr, kInk, 0.55);
    cairo_set_line_width(cr, 1.2);
    // All the lines go into one path and are stroked once; separate half-transparent strokes would
    // darken where they cross.
    for (const Mast& m : kMasts) {
        cairo_move_to(cr, m.x, m.top + 6);
        cairo_line_to(cr, m.x - 58, bottom - 10);
        cairo_move_to(cr, m.x, m.top + 6);
        cairo_line_to(cr, m.x + 58, bottom - 10);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // Jib from the fore mast to the bowsprit's tip.
    cairo_new_path(cr);
    cairo_move_to(cr, 282, 52);
    cairo_curve_to(cr, 330, 90, 360, 130, 380, 154);
    cairo_line_to(cr, 292, 150);
    cairo_curve_to(cr, 300, 130, 296, 90, 282, 52);
    cairo_close_path(cr);
    paintShape(cr, look.sail, 2.6, 0.14);
    // Masts.
    for (const Mast& m : kMasts) {
        // The mast ends 4 units below `bottom`, which pushes its rounded lower corners out of the
        // image.
        roundRect(cr, m.x - 4, m.top, 8, bottom - m.top + 4, 3);
        paintFlat(cr, 0x8a5a32, 2.2);
        ellipse(cr, m.x, m.top + 1, 4.5, 3);
        // A look with a white band gets yellow mast caps in place of white ones.
        paintFlat(cr, look.band == 0xffffff ? 0xf4c232 : look.band, 1.4);
    }
    // Mizzen, fore, then the main mast's two sails in front.
    sail(cr, look, kMasts[0].x, 62, 132, 46, 54, false);
    yard(cr, kMasts[0].x, 62, 52);
    sail(cr, look, kMasts[2].x, 68, 142, 50, 60, false);
    yard(cr, kMasts[2].x, 68, 56);
    sail(cr, look, kMasts[1].x, 22, 76, 44, 54, false);
    yard(cr, kMasts[1].x, 22, 50);
    // Crow's nest.
    roundRect(cr, kMasts[1].x - 16, 80, 32, 12, 3);
    paintShape(cr, 0x9a6236, 2.2);
    sail(cr, look, kMasts[1].x, 96, 160, 66, 76, true);
    yard(cr, kMasts[1].x, 98, 74);
}

// A flag waving from its hoist at the right end of the frame rectangle.
void drawFlag(cairo_t* cr, const eng::SheetFrame& f, std::uint32_t colour, int pose) {
    const double x0 = f.sourceX + 0.8, x1 = f.sourceX + f.width - 0.8;
    const double y0 = f.sourceY + 0.8, y1 = f.sourceY + f.height - 0.8;
    // A quarter turn for each pose, so four successive poses make one full wave and can loop.
    const double phase = pose * M_PI / 2;
    const int steps = 16;
    std::vector<P> top, bottom;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;  // 0 at the hoist
        const double x = x1 - (x1 - x0) * t;
        // The factor t holds the hoist still and lets the swing grow to 1.3 units at the free end.
        const double wave = std::sin(phase + t * 2.6 * M_PI) * 1.3 * t;
        const double halfAtHoist = (y1 - y0) / 2 - 1.4;
        // Tapers the flag to 45 percent of its height: a half height of 7.8 at the hoist becomes
        // about 3.5 at the free end.
        const double half = halfAtHoist * (1 - 0.55 * t);
        const double mid = (y0 + y1) / 2 + wave;
        top.push_back({x, mid - half});
        bottom.push_back({x, mid + half});
    }
    cairo_new_path(cr);
    cairo_move_to(cr, top[0].x, top[0].y);
    for (const P& p : top) cairo_line_to(cr, p.x, p.y);
    // Swallowtail at the free end.
    const P tipMid{top.back().x + 4.5, (top.back().y + bottom.back().y) / 2};
    cairo_line_to(cr, tipMid.x, tipMid.y);
    // The lower edge is walked backwards so that the outline returns to the hoist without crossing
    // itself.
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) cairo_line_to(cr, it->x, it->y);
    cairo_close_path(cr);
    rgb(cr, colour);
    cairo_fill_preserve(cr);
    rgb(cr, kInk);
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // A light stripe along the flag and the hoist.
    cairo_new_path(cr);
    for (int i = 0; i <= steps * 3 / 4; ++i) {
        const P a = top[static_cast<size_t>(i)], b = bottom[static_cast<size_t>(i)];
        const double y = a.y + (b.y - a.y) * 0.5;
        if (i == 0)
            cairo_move_to(cr, a.x, y);
        else
            cairo_line_to(cr, a.x, y);
    }
    rgb(cr, 0xffffff, 0.7);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_rectangle(cr, x1 - 1.2, y0 + 0.3, 1.6, y1 - y0 - 0.6);
    rgb(cr, kInk);
    cairo_fill(cr);
}

void drawFlags(cairo_t* cr, std::string_view name) {
    const eng::SpriteSheetDefinition& sheet = skerrowsprites::flags();
    const int number = sheet.getFrameIndex(std::string(name));
    // Frame numbers start at 1, and 0 means that the sheet has no such name; nothing is drawn
    // then.
    if (number == 0) return;
    const std::string n(name);
    // Only the start of the name picks the colour, and a name with neither prefix is drawn yellow.
    const std::uint32_t colour = n.rfind("purple", 0) == 0 ? 0x8e44c8 : n.rfind("red", 0) == 0 ? 0xe5322d : 0xffc21a;
    // The last character is the pose digit counted from 1, so a name ending in 3 gives pose 2 and
    // a phase of pi.
    const int pose = n.back() - '1';
    drawFlag(cr, sheet.sheet.frame(number), colour, pose);
}

}  // namespace

// The height given to each draw call has to agree with the image size beside it. The sheet entry
// keeps the address of the flag definition, which must therefore outlive the list.
void addShipArt(std::vector<ImageArt>& images, std::vector<SheetArt>& sheets) {
    images.push_back({"skerrowsprites/skerrowship.png", 385, 154, [](cairo_t* cr) { drawHull(cr, kSkerrow, 154); }});
    images.push_back({"skerrowsprites/skerrowsails.png", 385, 231, [](cairo_t* cr) { drawSails(cr, kSkerrow, 231); }});
    images.push_back({"skerrowsprites/heroship.png", 385, 147, [](cairo_t* cr) { drawHull(cr, kHero, 147); }});
    images.push_back({"skerrowsprites/herosails.png", 385, 234, [](cairo_t* cr) {
                          // One unit lower on the hull than the other ship's sails.
                          cairo_translate(cr, 0, 1.5);
                          drawSails(cr, kHero, 232);
                      }});
    sheets.push_back({"skerrowsprites/flags.png", &skerrowsprites::flags(), drawFlags});
}

}  // namespace gen
