// The animals of the live scenes, drawn part by part in the coordinates of their
// sprite sheet's common source box, so that every part drawn at one point lines
// up with the body. Each part stays inside its frame rectangle (the packer clips
// to it). All animals face left, the way the ships sail into the picture.
#include "gen/art.hpp"
#include "gen/draw.hpp"

#include "skerrowsprites/skerrowsprites.hpp"

#include <array>
#include <cmath>
#include <string>

namespace gen {
namespace {

// An exact comparison, so case and spaces in a part's name count. The draw functions below test
// the names one after another and end with a guard that returns, so a name they don't know paints
// nothing.
bool is(std::string_view name, std::string_view what) { return name == what; }

// A limb: a thick rounded stroke through the points, drawn as an ink stroke
// under a coloured one.
void limb(cairo_t* cr, const std::vector<P>& pts, double width, std::uint32_t fill, double ink) {
    // Cap, join, line width and colour stay set in cairo until changed, so they are saved here and
    // put back at the end for the next shape.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    smooth(cr, pts, false);
    rgb(cr, kInk);
    // A stroke is centred on its path, so the extra width shows as ink on both sides: a bear's
    // limb of 22 with ink 4.5 is stroked 31 wide and leaves 4.5 on either edge.
    cairo_set_line_width(cr, width + 2 * ink);
    cairo_stroke(cr);
    // cairo_stroke uses up the path, so it has to be laid again for the coloured stroke. The ink
    // must come first, or it would cover the colour.
    smooth(cr, pts, false);
    rgb(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void eyeDot(cairo_t* cr, double cx, double cy, double rx, double ry) {
    ellipse(cr, cx, cy, rx, ry);
    rgb(cr, 0x1d130c);
    cairo_fill(cr);
    // The highlight sits up and to the left of the centre and scales with the eye. For the lion's
    // 4.2 x 5 eye it is about 1.6 x 1.9, moved 1.3 left and 1.75 up.
    ellipse(cr, cx - rx * 0.3, cy - ry * 0.35, rx * 0.38, ry * 0.38);
    rgb(cr, 0xffffff);
    cairo_fill(cr);
}

void closedEye(cairo_t* cr, double cx, double cy, double w, double lw) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, cy - w * 0.1);
    // Both control points lie below the ends, so the lid hangs down in the middle. With w 9 the
    // ends are 0.9 above cy and the lowest point is about 2.1 below it.
    cairo_curve_to(cr, cx - w / 4, cy + w * 0.35, cx + w / 4, cy + w * 0.35, cx + w / 2, cy - w * 0.1);
    strokeInk(cr, lw);
}

// ---- bear: a cheerful brown pirate bear with a red bandana, waving ----
constexpr std::uint32_t kBearFur = 0xa8693a, kBearLight = 0xe8c393;
constexpr double kBearInk = 4.5;

// The shoulder is the same in the four arm frames, so the arm swings about one point. That point
// lies inside the shoulder ellipse of the body part, which covers the joint when the body is drawn
// over the arm; moving one means checking the other.
void bearArm(cairo_t* cr, P elbow, P hand) {
    const P shoulder{128, 146};
    limb(cr, {shoulder, elbow, hand}, 22, kBearFur, kBearInk);
    ellipse(cr, hand.x, hand.y, 15, 14);
    paintShape(cr, kBearFur, kBearInk);
    ellipse(cr, hand.x - 1, hand.y + 1, 8, 7);
    rgb(cr, kBearLight);
    cairo_fill(cr);
}

void drawBear(cairo_t* cr, std::string_view part) {
    // From frame to frame the hand moves further left, from x 110 to 52, and is highest in the
    // second at y 36. The elbow moves with it, so the arm bends rather than turning stiffly.
    if (is(part, "arm 1")) return bearArm(cr, {122, 95}, {110, 42});
    if (is(part, "arm 2")) return bearArm(cr, {112, 94}, {94, 36});
    if (is(part, "arm 3")) return bearArm(cr, {104, 100}, {78, 48});
    if (is(part, "arm 4")) return bearArm(cr, {95, 118}, {52, 78});
    if (is(part, "skerrow bear eyes")) {
        eyeDot(cr, 156, 108.5, 3.4, 3.4);
        eyeDot(cr, 187, 108.5, 3.4, 3.4);
        return;
    }
    if (is(part, "skerrow bear blink")) {
        // The fur patch is 6.5 x 4.5 against an open eye of radius 3.4 at the same centre, so a
        // blink laid over the eyes hides them completely. Both centres must stay equal to those of
        // the eyes part.
        for (double cx : {156.0, 187.0}) {
            ellipse(cr, cx, 108.5, 6.5, 4.5);
            rgb(cr, kBearFur);
            cairo_fill(cr);
            closedEye(cr, cx, 108, 9, 2.2);
        }
        return;
    }
    // From here on the whole body is one part, painted back to front: whatever comes later covers
    // what came before. Reordering the blocks changes what shows, for instance the torso over the
    // resting arm.
    if (!is(part, "skerrow bear without")) return;
    // The waving arm's shoulder, which hides where the arm joins.
    ellipse(cr, 136, 157, 18, 17);
    paintShape(cr, kBearFur, kBearInk);
    // Feet and the resting arm behind the body.
    limb(cr, {{222, 158}, {236, 182}, {236, 204}}, 22, kBearFur, kBearInk);
    ellipse(cr, 236, 206, 12, 11);
    paintShape(cr, kBearFur, kBearInk);
    // Torso with a striped sailor shirt.
    ellipse(cr, 181, 186, 50, 47);
    paintShape(cr, kBearFur, kBearInk);
    // The shirt is a plain box trimmed by a clip two units inside the torso. Clips only ever
    // shrink, so the save and restore are needed to get the full drawing area back for the feet
    // and head.
    cairo_save(cr);
    ellipse(cr, 181, 186, 48, 45);
    cairo_clip(cr);
    roundRect(cr, 128, 150, 106, 62, 14);
    rgb(cr, 0xffffff);
    cairo_fill(cr);
    // The stripes start at y 158, 172, 186 and 200 and are 6 high, which leaves white bands of 8
    // between them. The last ends at 206, above the shirt's lower edge at 212.
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 128, 158 + i * 14, 106, 6);
        rgb(cr, 0x2a62b8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The outline is stroked again after the shirt, since the shirt is painted over the torso and
    // comes close to its edge.
    ellipse(cr, 181, 186, 50, 47);
    strokeInk(cr, kBearInk);
    // Feet.
    for (double fx : {156.0, 206.0}) {
        ellipse(cr, fx, 223, 20, 10);
        paintShape(cr, kBearFur, kBearInk);
        ellipse(cr, fx, 224, 10, 5);
        rgb(cr, kBearLight);
        cairo_fill(cr);
    }
    // Ears.
    for (double ex : {138.0, 204.0}) {
        ellipse(cr, ex, 63, 14, 14);
        paintShape(cr, kBearFur, kBearInk);
        ellipse(cr, ex, 64, 7, 7);
        rgb(cr, 0xe59a8a);
        cairo_fill(cr);
    }
    // Head.
    ellipse(cr, 171, 102, 43, 40);
    paintShape(cr, kBearFur, kBearInk);
    // Red bandana with white dots across the top of the head.
    cairo_save(cr);
    // The clip is 1.5 smaller than the head on each side, so the cloth leaves the head's outline
    // to be seen.
    ellipse(cr, 171, 102, 41.5, 38.5);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 120, 88);
    // The hem rises from y 88 at both ends to 76 in the middle, at x 171, the centre of the head.
    // The two straight lines then close the cloth well above the head, where the clip trims it.
    cairo_curve_to(cr, 140, 72, 202, 72, 222, 88);
    cairo_line_to(cr, 222, 50);
    cairo_line_to(cr, 120, 50);
    cairo_close_path(cr);
    rgb(cr, 0xe2342d);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        // The dots run from x 140 to 202.5 in steps of 12.5, switching between y 70 and 77 to make
        // two staggered rows.
        ellipse(cr, 140 + i * 12.5, 70 + (i % 2) * 7, 2.6, 2.6);
        rgb(cr, 0xffffff);
        cairo_fill(cr);
    }
    // The hem is stroked after the dots because the lower row reaches it: the dot at x 177.5 spans
    // y 74.4 to 79.6, while the hem there is near 76. It has to happen before the restore, so that
    // the line ends at the clip as well.
    cairo_new_path(cr);
    cairo_move_to(cr, 120, 88);
    cairo_curve_to(cr, 140, 72, 202, 72, 222, 88);
    strokeInk(cr, 3.2);
    cairo_restore(cr);
    // Bandana knot.
    smooth(cr, {{212, 80}, {236, 72}, {242, 86}, {226, 90}});
    paintShape(cr, 0xe2342d, 3.5);
    // Muzzle, nose and smile.
    ellipse(cr, 171, 124, 21, 15);
    paintFlat(cr, kBearLight, 3);
    ellipse(cr, 171, 117, 7.5, 5.5);
    rgb(cr, 0x2a1a10);
    cairo_fill(cr);
    ellipse(cr, 169, 115.5, 2.5, 1.6);
    rgb(cr, 0xffffff, 0.8);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 171, 122);
    cairo_line_to(cr, 171, 127);
    // The second move starts a separate piece of the same path, so the line under the nose and the
    // smile are inked in one go without a stroke joining them.
    cairo_move_to(cr, 161, 127);
    cairo_curve_to(cr, 165, 133, 177, 133, 181, 127);
    strokeInk(cr, 2.6);
    // Rosy cheeks.
    for (double cx : {146.0, 196.0}) {
        ellipse(cr, cx, 121, 6, 4);
        rgb(cr, 0xff8a7a, 0.55);
        cairo_fill(cr);
    }
}

// ---- giraffe: tall, sunny yellow with brown patches ----
constexpr std::uint32_t kGiraffe = 0xf7c548, kSpot = 0xbd6f2c;
constexpr double kGiraffeInk = 2.6;

void giraffeEar(cairo_t* cr, double baseX, double baseY, double tipX, double tipY) {
    const double mx = (baseX + tipX) / 2, my = (baseY + tipY) / 2;
    // (nx, ny) is at right angles to the ear and 0.32 of its length. It pushes one side out and,
    // with the sign turned, the other, giving a leaf with a narrow tip. For base (58, 30) and tip
    // (45, 22) it is (2.56, -4.16) about the midpoint (51.5, 26).
    const double nx = -(tipY - baseY) * 0.32, ny = (tipX - baseX) * 0.32;
    cairo_new_path(cr);
    cairo_move_to(cr, baseX, baseY);
    cairo_curve_to(cr, mx + nx, my + ny, tipX + nx * 0.3, tipY + ny * 0.3, tipX, tipY);
    cairo_curve_to(cr, tipX - nx * 0.3, tipY - ny * 0.3, mx - nx, my - ny, baseX, baseY);
    cairo_close_path(cr);
    paintShape(cr, kGiraffe, kGiraffeInk);
}

void giraffeTail(cairo_t* cr, P tip) {
    const P base{101, 136};
    // The middle point is moved 3 to the right of the straight line, so the tail hangs in a bend.
    // For the tip (84, 158) it is (95.5, 147).
    const P mid{(base.x + tip.x) / 2 + 3, (base.y + tip.y) / 2};
    limb(cr, {base, mid, tip}, 3.2, kGiraffe, 1.2);
    // The tuft is given relative to the tip, so it travels with the tail; it starts 4 above the
    // tip and therefore covers the limb's rounded end.
    smooth(cr, {{tip.x - 3.5, tip.y - 4}, {tip.x + 3.5, tip.y - 4}, {tip.x + 4.2, tip.y + 2}, {tip.x, tip.y + 5.5},
                {tip.x - 4.2, tip.y + 2}});
    paintFlat(cr, 0x6b3a1a, 1.4);
}

void drawGiraffe(cairo_t* cr, std::string_view part) {
    if (is(part, "ears 1")) { giraffeEar(cr, 58, 30, 45, 22); giraffeEar(cr, 70, 30, 79, 21); return; }
    if (is(part, "ears 2")) { giraffeEar(cr, 58, 30, 47, 27); giraffeEar(cr, 71, 30, 81, 26); return; }
    if (is(part, "ears 3")) { giraffeEar(cr, 59, 29, 49, 21); giraffeEar(cr, 71, 29, 82, 22); return; }
    if (is(part, "ears 4")) { giraffeEar(cr, 59, 29, 51, 18); giraffeEar(cr, 72, 28, 83, 19); return; }
    if (is(part, "tail 1")) return giraffeTail(cr, {84, 158});
    if (is(part, "tail 2")) return giraffeTail(cr, {92, 160});
    if (is(part, "tail 3")) return giraffeTail(cr, {100, 161});
    if (is(part, "tail 4")) return giraffeTail(cr, {110, 158});
    if (!is(part, "giraffe without")) return;
    // Legs with knobbly knees and dark hooves, the far pair a shade darker.
    const double legTop = 166, legBottom = 250;
    const double legX[4] = {61, 71, 89, 99};
    for (int i = 0; i < 4; ++i) {
        const double lx = legX[i];
        // Even entries, at x 61 and 89, are the far legs. Each is drawn just before the near leg
        // 10 units to its right, whose outline then lies on top where the two meet.
        const std::uint32_t fill = (i % 2 == 0) ? darker(kGiraffe, 0.12) : kGiraffe;
        roundRect(cr, lx - 5, legTop, 10, legBottom - legTop, 4.5);
        paintShape(cr, fill, kGiraffeInk);
        ellipse(cr, lx, 212, 5.8, 4.5);
        paintShape(cr, fill, kGiraffeInk * 0.8);
        roundRect(cr, lx - 5.6, legBottom - 3, 11.2, 9, 3);
        paintFlat(cr, 0x5a341c, kGiraffeInk * 0.8);
    }
    // Torso.
    ellipse(cr, 81, 158, 26, 22);
    paintShape(cr, kGiraffe, kGiraffeInk);
    // Neck.
    poly(cr, {{56, 62}, {74, 62}, {92, 148}, {66, 150}});
    // The neck gets no outline here, and the lines below follow its two long sides only. A full
    // outline would draw a line across the neck where it runs into the head and the torso.
    paintShape(cr, kGiraffe, 0);
    cairo_new_path(cr);
    cairo_move_to(cr, 56, 62);
    cairo_line_to(cr, 66, 148);
    cairo_move_to(cr, 74, 62);
    cairo_line_to(cr, 92, 146);
    strokeInk(cr, kGiraffeInk);
    // Mane.
    cairo_new_path(cr);
    cairo_move_to(cr, 75, 66);
    cairo_line_to(cr, 92, 142);
    cairo_set_line_width(cr, 4);
    rgb(cr, 0xc9742f);
    cairo_stroke(cr);
    // Patches on neck and body.
    Rng rng(11);
    // Patches are cut off at the edge of the coat instead of being placed exactly inside it. The
    // one at (60, 124) has its centre left of the neck, whose edge is near x 64 at that height, so
    // no more than its right rim can show.
    cairo_save(cr);
    poly(cr, {{57, 64}, {73, 64}, {91, 148}, {67, 150}});
    ellipse(cr, 81, 158, 24.5, 20.5);
    cairo_clip(cr);
    const P spots[] = {{64, 78}, {70, 96}, {76, 114}, {64, 104}, {82, 130}, {72, 134}, {68, 160},
                       {84, 152}, {98, 160}, {78, 172}, {92, 174}, {60, 124}, {88, 146}};
    for (const P& s : spots) {
        const double r = rng.range(3.6, 5.4);
        // The five points are uneven multiples of r, so the patches share one lopsided shape and
        // differ in size.
        smooth(cr, {{s.x - r, s.y}, {s.x, s.y - r * 0.9}, {s.x + r, s.y - r * 0.2}, {s.x + r * 0.7, s.y + r},
                    {s.x - r * 0.6, s.y + r * 0.8}});
        rgb(cr, kSpot);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Head with ossicones, eyes, muzzle.
    for (double hx : {59.0, 71.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, hx, 32);
        // The horns lean outwards by 1: the one at 59 ends at 58, the one at 71 ends at 72. Their
        // lower ends, at y 32, disappear under the head, which is painted afterwards and must stay
        // after them.
        cairo_line_to(cr, hx + (hx < 65 ? -1 : 1), 24);
        cairo_set_line_width(cr, 3.2);
        rgb(cr, kInk);
        cairo_stroke(cr);
        ellipse(cr, hx + (hx < 65 ? -1 : 1), 22.5, 3.4, 3.4);
        paintFlat(cr, 0x7a4522, 1.2);
    }
    smooth(cr, {{52, 44}, {56, 31}, {65, 28}, {75, 31}, {79, 44}, {76, 58}, {72, 68}, {59, 68}, {54, 58}});
    paintShape(cr, kGiraffe, kGiraffeInk);
    ellipse(cr, 65.5, 61, 10.5, 7.5);
    paintFlat(cr, 0xf2dc9c, 1.8);
    for (double nx : {61.5, 69.5}) {
        ellipse(cr, nx, 60.5, 1.3, 1.8);
        rgb(cr, kInk);
        cairo_fill(cr);
    }
    eyeDot(cr, 59.5, 43, 2.8, 3.3);
    eyeDot(cr, 71.5, 43, 2.8, 3.3);
    cairo_new_path(cr);
    cairo_move_to(cr, 61, 64.5);
    cairo_curve_to(cr, 63.5, 66.8, 67.5, 66.8, 70, 64.5);
    strokeInk(cr, 1.4);
    for (double cx : {55.5, 75.5}) {
        ellipse(cr, cx, 51, 3, 2);
        rgb(cr, 0xff8a6a, 0.5);
        cairo_fill(cr);
    }
}

// ---- lion: a round sunny lion with a big orange mane, sitting ----
constexpr std::uint32_t kLion = 0xf0b24a, kMane = 0xd9672a;
constexpr double kLionInk = 4;

void lionTail(cairo_t* cr, P via1, P via2, P tuft) {
    const P base{185, 204};
    // The base is shared by the four tail frames, so the tail swings from a fixed root. The tuft
    // is painted last and hides the end of the limb.
    limb(cr, {base, via1, via2, tuft}, 8, kLion, kLionInk * 0.7);
    std::vector<P> t;
    for (int i = 0; i < 9; ++i) {
        const double a = i * 2 * M_PI / 9;
        // Points alternate between a long and a short radius, which the curve turns into tufts.
        // With nine points the first and the last are both long, so there is one broader tuft on
        // the right, where the ring closes.
        const double r = (i % 2 == 0) ? 11.5 : 8.5;
        t.push_back({tuft.x + r * std::cos(a), tuft.y + r * std::sin(a)});
    }
    smooth(cr, t);
    paintShape(cr, kMane, kLionInk * 0.8);
}

void drawLion(cairo_t* cr, std::string_view part) {
    if (is(part, "tail 1")) return lionTail(cr, {200, 180}, {186, 148}, {168, 126});
    if (is(part, "tail 2")) return lionTail(cr, {208, 188}, {212, 164}, {205, 142});
    if (is(part, "tail 3")) return lionTail(cr, {198, 184}, {192, 156}, {176, 138});
    if (is(part, "tail 4")) return lionTail(cr, {210, 184}, {214, 150}, {208, 127});
    if (is(part, "head 1")) {
        // Mane: a ring of rounded tufts.
        std::vector<P> mane;
        for (int i = 0; i < 28; ++i) {
            const double a = i * 2 * M_PI / 28;
            // Twenty-eight points give fourteen tufts at radius 64 and fourteen dips at 54. The
            // number has to stay even, or two long points meet where the ring closes.
            const double r = (i % 2 == 0) ? 64 : 54;
            mane.push_back({85 + r * std::cos(a), 85 + r * std::sin(a)});
        }
        smooth(cr, mane);
        paintShape(cr, kMane, kLionInk, 0.22);
        std::vector<P> inner;
        for (int i = 0; i < 22; ++i) {
            const double a = i * 2 * M_PI / 22 + 0.1;
            // The lighter ring is at most 50 in radius and sits one unit lower, so it stays within
            // the 54 of the outer dips and leaves a darker rim. The 0.1 added to the angle keeps
            // the two rings' tufts from starting in line.
            const double r = (i % 2 == 0) ? 50 : 44;
            inner.push_back({85 + r * std::cos(a), 86 + r * std::sin(a)});
        }
        smooth(cr, inner);
        paintFlat(cr, 0xe8873a, 0);
        // Ears.
        for (double ex : {56.0, 114.0}) {
            ellipse(cr, ex, 50, 11, 11);
            paintShape(cr, kLion, kLionInk);
            ellipse(cr, ex, 51, 5.5, 5.5);
            rgb(cr, 0xe59a8a);
            cairo_fill(cr);
        }
        // Face.
        ellipse(cr, 85, 88, 38, 36);
        paintShape(cr, kLion, kLionInk);
        ellipse(cr, 85, 106, 21, 15);
        paintFlat(cr, 0xfbe3b4, 2.8);
        smooth(cr, {{78, 94}, {92, 94}, {89, 101}, {85, 103}, {81, 101}});
        paintFlat(cr, 0x6b3420, 2);
        cairo_new_path(cr);
        cairo_move_to(cr, 85, 103);
        cairo_line_to(cr, 85, 108);
        cairo_move_to(cr, 74, 108);
        cairo_curve_to(cr, 79, 115, 91, 115, 96, 108);
        strokeInk(cr, 2.6);
        eyeDot(cr, 71, 80, 4.2, 5);
        eyeDot(cr, 99, 80, 4.2, 5);
        for (double cx : {63.0, 107.0}) {
            ellipse(cr, cx, 98, 6, 4);
            rgb(cr, 0xff7a5a, 0.45);
            cairo_fill(cr);
        }
        for (int i = 0; i < 3; ++i) {
            // The whisker dots mirror each other about x 85, the centre of the face, and spread by
            // 2 on each row: 75 and 95, 73 and 97, 71 and 99. The loop just collects them in the
            // path; the single fill after it paints all six.
            ellipse(cr, 75 - i * 2, 103 + i * 3.5, 1.2, 1.2);
            ellipse(cr, 95 + i * 2, 103 + i * 3.5, 1.2, 1.2);
        }
        rgb(cr, kInk);
        cairo_fill(cr);
        return;
    }
    if (!is(part, "lion without")) return;
    // Back haunch, body, front legs and paws: sitting, seen from the side.
    ellipse(cr, 140, 199, 36, 34);
    paintShape(cr, kLion, kLionInk);
    smooth(cr, {{78, 112}, {122, 100}, {150, 140}, {152, 200}, {120, 226}, {84, 222}, {70, 170}});
    paintShape(cr, kLion, kLionInk);
    smooth(cr, {{88, 130}, {112, 124}, {122, 160}, {110, 200}, {92, 198}, {84, 160}}, true);
    paintFlat(cr, 0xfbe3b4, 0);
    for (double lx : {86.0, 112.0}) {
        // The legs end at y 226, the centre line of the paws, so each paw, painted next, covers
        // the lower end of its leg.
        roundRect(cr, lx - 10, 160, 20, 66, 9);
        paintShape(cr, kLion, kLionInk);
        ellipse(cr, lx, 226, 14, 8.5);
        paintShape(cr, kLion, kLionInk);
    }
    ellipse(cr, 156, 226, 17, 8.5);
    paintShape(cr, kLion, kLionInk);
}

// ---- parrot: a scarlet macaw with blue and yellow wings ----
constexpr std::uint32_t kParrotRed = 0xe63b2e, kParrotBlue = 0x2f6fd6, kParrotYellow = 0xf9c623;
constexpr double kParrotInk = 3.6;

void parrotLegs(cairo_t* cr, P footA, P footB) {
    const P hipA{96, 150}, hipB{116, 150};
    for (auto [hip, foot] : {std::pair{hipA, footA}, std::pair{hipB, footB}}) {
        // The middle point is halfway between hip and foot, so the leg stays straight wherever the
        // foot goes. The hips are the same in the three leg frames.
        limb(cr, {hip, {(hip.x + foot.x) / 2, (hip.y + foot.y) / 2}, foot}, 6, 0x8a8f99, 1.8);
        for (double dx : {-12.0, -4.0, 7.0}) {
            // Shorter toes drop a little further: offsets -12, -4 and 7 end 3.2, 4.4 and 3.95
            // below the foot. Two toes point left, the way the bird faces, and one points back.
            limb(cr, {foot, {foot.x + dx, foot.y + 5 - std::abs(dx) * 0.15}}, 4.2, 0x8a8f99, 1.5);
        }
    }
}

void parrotBeak(cairo_t* cr, double open) {
    // Lower mandible first, hinged at the face.
    cairo_save(cr);
    // The origin moves to the hinge, so the points below are relative to it and the rotation turns
    // the jaw about the hinge. With y pointing down, a negative angle lowers a beak that points
    // left: at 0.3 its tip goes from (36, 62) to about (40, 70).
    cairo_translate(cr, 66, 52);
    cairo_rotate(cr, -open);
    smooth(cr, {{0, -4}, {-16, 2}, {-30, 10}, {-22, 17}, {-4, 14}});
    paintShape(cr, 0x3a3a44, kParrotInk * 0.8);
    // Undoing the turn here keeps the upper beak in sheet coordinates and still in each frame. It
    // is painted after the jaw, so it covers the hinge.
    cairo_restore(cr);
    // Upper hooked beak.
    smooth(cr, {{67, 28}, {48, 25}, {30, 32}, {20, 48}, {23, 66}, {30, 56}, {44, 50}, {67, 52}});
    paintShape(cr, 0xf4eee0, kParrotInk * 0.8, 0.12);
}

void drawParrot(cairo_t* cr, std::string_view part) {
    if (is(part, "beak 1")) return parrotBeak(cr, 0.0);
    if (is(part, "beak 2")) return parrotBeak(cr, 0.16);
    if (is(part, "beak 3")) return parrotBeak(cr, 0.3);
    if (is(part, "eye")) return eyeDot(cr, 74, 36.5, 3.3, 3.8);
    if (is(part, "blink")) {
        ellipse(cr, 74.5, 36.5, 4.5, 2.5);
        rgb(cr, 0xffffff);
        cairo_fill(cr);
        closedEye(cr, 74.5, 36, 7.5, 1.6);
        return;
    }
    if (is(part, "legs 1")) return parrotLegs(cr, {90, 192}, {122, 192});
    if (is(part, "legs 2")) return parrotLegs(cr, {52, 186}, {120, 194});
    if (is(part, "legs 3")) return parrotLegs(cr, {70, 196}, {128, 188});
    if (!is(part, "parrot without")) return;
    // Long tail feathers down to the right.
    smooth(cr, {{130, 140}, {160, 160}, {208, 220}, {196, 224}, {150, 186}, {118, 160}});
    paintShape(cr, kParrotBlue, kParrotInk);
    // The red feather follows nearly the same line as the blue one but shorter and lower, so a
    // strip of blue stays visible along its upper side.
    smooth(cr, {{126, 142}, {150, 168}, {186, 222}, {174, 222}, {138, 184}, {116, 158}});
    paintShape(cr, kParrotRed, kParrotInk);
    // Body.
    smooth(cr, {{70, 60}, {104, 52}, {140, 90}, {146, 140}, {118, 160}, {88, 154}, {72, 118}, {62, 84}});
    paintShape(cr, kParrotRed, kParrotInk);
    // Folded wing: yellow shoulder, blue flight feathers.
    smooth(cr, {{108, 78}, {142, 92}, {160, 132}, {172, 176}, {148, 164}, {120, 138}, {104, 108}});
    paintShape(cr, kParrotBlue, kParrotInk);
    smooth(cr, {{108, 80}, {136, 90}, {146, 114}, {124, 118}, {106, 104}});
    paintShape(cr, kParrotYellow, kParrotInk * 0.7);
    smooth(cr, {{110, 112}, {136, 120}, {152, 140}, {128, 136}});
    paintFlat(cr, 0x4ec06a, kParrotInk * 0.6);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        // The starts step by (9, 4) and the ends by (8, 2), so the three feather lines draw
        // slightly together towards the wing's tip.
        cairo_move_to(cr, 128 + i * 9, 138 + i * 4);
        cairo_line_to(cr, 150 + i * 8, 168 + i * 2);
        strokeInk(cr, 1.6, 0.7);
    }
    // Head with the white face patch around the eye.
    ellipse(cr, 90, 46, 32, 31);
    paintShape(cr, kParrotRed, kParrotInk);
    smooth(cr, {{64, 30}, {82, 26}, {90, 40}, {84, 54}, {66, 54}, {60, 42}});
    paintFlat(cr, 0xfff6ee, 1.8);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 66 + i * 5, 47 + i);
        cairo_line_to(cr, 70 + i * 5, 47 + i);
        strokeInk(cr, 0.9, 0.6);
    }
    gloss(cr, 98, 32, 10, 6, 0.35);
}

// ---- tiger: orange with bold stripes, walking left ----
constexpr std::uint32_t kTiger = 0xf28d2a, kTigerLight = 0xfff1dc;
constexpr double kTigerInk = 3.6;

void tigerTail(cairo_t* cr, P via, P tip) {
    const P base{202, 72};
    limb(cr, {base, via, tip}, 9, kTiger, kTigerInk * 0.7);
    // Stripes across the tail and a dark tip.
    for (double t : {0.3, 0.55, 0.8}) {
        // t runs along the two straight pieces of the tail, base to via below 0.5 and via to tip
        // above it, each stretched to 0 to 1. In the first frame 0.3 gives (215.2, 79.2) and 0.8
        // gives (228.2, 98.4).
        const P a = t < 0.5 ? P{base.x + (via.x - base.x) * t * 2, base.y + (via.y - base.y) * t * 2}
                            : P{via.x + (tip.x - via.x) * (t - 0.5) * 2, via.y + (tip.y - via.y) * (t - 0.5) * 2};
        const P dir = t < 0.5 ? P{via.x - base.x, via.y - base.y} : P{tip.x - via.x, tip.y - via.y};
        // The direction is scaled to 5 and turned by a right angle, so a stripe is 10 long across
        // a tail 9 wide. The via point must differ from both the base and the tip, or this divides
        // by zero.
        const double len = std::hypot(dir.x, dir.y);
        const double nx = -dir.y / len * 5, ny = dir.x / len * 5;
        cairo_new_path(cr);
        cairo_move_to(cr, a.x - nx, a.y - ny);
        cairo_line_to(cr, a.x + nx, a.y + ny);
        strokeInk(cr, 3);
    }
    ellipse(cr, tip.x, tip.y, 5.5, 5.5);
    rgb(cr, kInk);
    cairo_fill(cr);
}

void drawTiger(cairo_t* cr, std::string_view part) {
    if (is(part, "tail 1")) return tigerTail(cr, {224, 84}, {231, 108});
    if (is(part, "tail 2")) return tigerTail(cr, {226, 78}, {237, 96});
    if (is(part, "tail 3")) return tigerTail(cr, {228, 70}, {249, 62});
    if (is(part, "tail 4")) return tigerTail(cr, {224, 68}, {238, 53});
    if (is(part, "head 1")) {
        for (double ex : {40.0, 92.0}) {
            ellipse(cr, ex, 28, 11, 11);
            paintShape(cr, kTiger, kTigerInk);
            ellipse(cr, ex, 29, 5.5, 5.5);
            rgb(cr, kTigerLight);
            cairo_fill(cr);
        }
        smooth(cr, {{28, 60}, {34, 32}, {66, 22}, {98, 32}, {104, 60}, {96, 86}, {66, 96}, {36, 86}});
        paintShape(cr, kTiger, kTigerInk);
        // Cheeks and muzzle.
        smooth(cr, {{38, 70}, {52, 62}, {66, 70}, {80, 62}, {94, 70}, {88, 88}, {66, 94}, {44, 88}});
        paintFlat(cr, kTigerLight, 0);
        // Forehead stripes.
        for (auto [x0, y0, x1, y1] : {std::array<double, 4>{66, 24, 66, 40}, {56, 27, 59, 38}, {76, 27, 73, 38},
                                      {31, 52, 42, 56}, {30, 62, 40, 63}, {101, 52, 90, 56}, {102, 62, 92, 63}}) {
            // Three stripes stand on the forehead and two lie on each cheek, written as start and
            // end points; the cheek stripes run inwards from the edge of the face.
            cairo_new_path(cr);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            strokeInk(cr, 3.4);
        }
        smooth(cr, {{60, 68}, {72, 68}, {69, 74}, {66, 76}, {63, 74}});
        paintFlat(cr, 0xe2766e, 1.8);
        cairo_new_path(cr);
        cairo_move_to(cr, 66, 76);
        cairo_line_to(cr, 66, 80);
        cairo_move_to(cr, 57, 80);
        cairo_curve_to(cr, 61, 86, 71, 86, 75, 80);
        strokeInk(cr, 2.2);
        eyeDot(cr, 53, 52, 4, 4.8);
        eyeDot(cr, 79, 52, 4, 4.8);
        return;
    }
    if (!is(part, "tiger without")) return;
    // Far legs, torso, near legs.
    for (double lx : {108.0, 176.0}) {
        roundRect(cr, lx - 8, 96, 16, 42, 7);
        // The far legs are darker and painted before the torso, the near pair after it, which puts
        // the body between them.
        paintShape(cr, darker(kTiger, 0.12), kTigerInk);
    }
    smooth(cr, {{80, 70}, {120, 58}, {168, 60}, {199, 74}, {199, 100}, {174, 116}, {118, 118}, {82, 104}});
    paintShape(cr, kTiger, kTigerInk);
    cairo_save(cr);
    // The body's outline is repeated as a clip, so the belly and stripes end at its edge. These
    // points must be kept the same as those of the torso above.
    smooth(cr, {{80, 70}, {120, 58}, {168, 60}, {199, 74}, {199, 100}, {174, 116}, {118, 118}, {82, 104}});
    cairo_clip(cr);
    smooth(cr, {{92, 104}, {140, 98}, {190, 104}, {176, 120}, {118, 122}});
    rgb(cr, kTigerLight);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        const double x = 112 + i * 16;
        // The stripes stand 16 apart from x 112 to 192. They start at y 56, above the line of the
        // back, so that the clip trims them flush, and narrow from 8 wide to a point near y 84.
        smooth(cr, {{x - 4, 56}, {x + 4, 56}, {x + 1, 80}, {x - 2, 84}}, true);
        rgb(cr, kInk);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    for (double lx : {94.0, 160.0}) {
        roundRect(cr, lx - 8.5, 98, 17, 40, 7.5);
        paintShape(cr, kTiger, kTigerInk);
        for (double s : {110.0, 120.0}) {
            cairo_new_path(cr);
            cairo_move_to(cr, lx - 7, s);
            cairo_line_to(cr, lx - 1, s + 1);
            strokeInk(cr, 2.4);
        }
    }
}

// ---- shark: a friendly blue shark popping out of the water ----
constexpr std::uint32_t kShark = 0x5f8fc4, kSharkBelly = 0xf1f5fb;
constexpr double kSharkInk = 3.4;

// The body pointing its nose to the sky.
const std::vector<P> kSharkBody = {{96, 16}, {114, 26}, {127, 54}, {132, 98}, {127, 142}, {122, 172},
                                   {48, 172}, {44, 122}, {52, 70}, {72, 32}};

void drawShark(cairo_t* cr, std::string_view part) {
    if (is(part, "shark eye")) return eyeDot(cr, 101.5, 40.5, 3.1, 3.1);
    if (is(part, "shark blink")) {
        // The lid is the body's own skin there (the same shape and shading,
        // clipped to the frame), so a blink shows no patch.
        smooth(cr, kSharkBody);
        // Ink 0 leaves out the outline, which belongs to the body part and would otherwise be
        // painted twice where the lid's frame touches it.
        paintShape(cr, kShark, 0);
        closedEye(cr, 101, 39.8, 6.5, 1.6);
        return;
    }
    if (!is(part, "shark without")) return;
    // Dorsal fin on its back, then the body.
    smooth(cr, {{52, 76}, {30, 58}, {18, 60}, {30, 84}, {46, 112}});
    paintShape(cr, darker(kShark, 0.1), kSharkInk);
    const std::vector<P>& body = kSharkBody;
    smooth(cr, body);
    paintShape(cr, kShark, kSharkInk);
    cairo_save(cr);
    smooth(cr, body);
    cairo_clip(cr);
    // The belly reaches out to x 140, past the body's widest point at 132, and lets the clip shape
    // its right side.
    smooth(cr, {{130, 52}, {114, 64}, {104, 100}, {102, 140}, {108, 180}, {140, 180}, {140, 50}});
    rgb(cr, kSharkBelly);
    cairo_fill(cr);
    cairo_restore(cr);
    // The outline is laid a third time, after the fill and the clip, because the belly is painted
    // up to the body's edge and covers the inner part of the first line.
    smooth(cr, body);
    strokeInk(cr, kSharkInk);
    // A wide friendly grin with little rounded teeth.
    cairo_new_path(cr);
    cairo_move_to(cr, 92, 58);
    cairo_curve_to(cr, 100, 72, 118, 74, 129, 60);
    strokeInk(cr, 2.6);
    for (int i = 0; i < 4; ++i) {
        // The outer two teeth sit 2 higher than the inner two, at y 65.5 against 67.5, to follow
        // the curve of the grin. They stand 6.5 apart and are 4.8 wide, which leaves small gaps.
        const double tx = 100 + i * 6.5, ty = 67 + (i == 0 || i == 3 ? -1.5 : 0.5);
        poly(cr, {{tx - 2.4, ty - 1}, {tx + 2.4, ty - 1}, {tx, ty + 3.4}});
        paintFlat(cr, 0xffffff, 1);
    }
    // Gills and the front fin.
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        // Each gill is 7 further left and 3 lower than the one before; the control points 4 to the
        // left give it its bulge.
        cairo_move_to(cr, 84 - i * 7, 84 + i * 3);
        cairo_curve_to(cr, 80 - i * 7, 92 + i * 3, 80 - i * 7, 100 + i * 3, 84 - i * 7, 106 + i * 3);
        strokeInk(cr, 2, 0.7);
    }
    smooth(cr, {{104, 118}, {124, 126}, {133, 140}, {112, 138}});
    paintShape(cr, darker(kShark, 0.08), kSharkInk * 0.8);
    gloss(cr, 84, 40, 12, 8, 0.4);
    ellipse(cr, 118, 50, 4.5, 3);
    rgb(cr, 0xff8a9a, 0.45);
    cairo_fill(cr);
}

}  // namespace

// Appends one entry per animal, joining the sheet's image name, its definition and the function
// that draws a part by name. The entry keeps a pointer to the definition, so that object has to
// outlive the list. A part renamed in a definition must be renamed in its draw function too, or it
// comes out empty.
void addAnimalArt(std::vector<SheetArt>& sheets) {
    sheets.push_back({"skerrowsprites/bear.png", &skerrowsprites::bear(), drawBear});
    sheets.push_back({"skerrowsprites/giraffe.png", &skerrowsprites::giraffe(), drawGiraffe});
    sheets.push_back({"skerrowsprites/lion.png", &skerrowsprites::lion(), drawLion});
    sheets.push_back({"skerrowsprites/parrot.png", &skerrowsprites::parrot(), drawParrot});
    sheets.push_back({"skerrowsprites/shark.png", &skerrowsprites::shark(), drawShark});
    sheets.push_back({"skerrowsprites/tiger.png", &skerrowsprites::tiger(), drawTiger});
}

}  // namespace gen
