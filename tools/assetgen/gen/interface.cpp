// Splash, title, buttons, banners, board and frame, stars and particles.
#include "gen/art.hpp"
#include "gen/draw.hpp"
#include "gen/text.hpp"

#include "assetgen/manifest.hpp"

#include <cmath>
#include <map>
#include <string>

namespace gen {
namespace {

// Both names must stay spelled as in the table of gen/fonts.cpp, which maps them to Comic Neue
// Bold and Quicksand Bold.
constexpr const char* kPrint = "PrintBold";
constexpr const char* kRound = "CoolveticaRg-Regular";

// A round glossy button face.
void buttonDisc(cairo_t* cr, double cx, double cy, double r, std::uint32_t colour) {
    // The shadow has the full radius and sits 0.06 r lower, while the disc has 0.94 r. Their tops
    // therefore meet and the shadow shows mostly below: with r = 30 the disc ends 28.2 under the
    // centre and the shadow 31.8.
    ellipse(cr, cx, cy + r * 0.06, r, r);
    rgb(cr, 0x000000, 0.25);
    cairo_fill(cr);
    ellipse(cr, cx, cy, r * 0.94, r * 0.94);
    paintShape(cr, colour, r * 0.08, 0.25);
    ellipse(cr, cx, cy, r * 0.78, r * 0.78);
    rgb(cr, 0xffffff, 0.25);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    gloss(cr, cx - r * 0.25, cy - r * 0.4, r * 0.5, r * 0.3, 0.6);
}

// Paints the current path as a white shape with an ink rim. The ink stroke comes first and the
// white fill then covers its inner half, so a width of 3 leaves a rim of 1.5. The path must
// enclose an area, since open lines would get no white. The round joins and caps stay set
// afterwards.
void whiteIcon(cairo_t* cr, double width) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    rgb(cr, kInk);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    rgb(cr, 0xffffff);
    cairo_fill(cr);
}

// Only lays the path; the caller paints it. The tip is s left of cx and the tail 0.85 s right of
// it, so s = 15 at 31.5 runs from 16.5 to 44.25.
void arrowLeft(cairo_t* cr, double cx, double cy, double s) {
    poly(cr, {{cx - s, cy}, {cx - s * 0.05, cy - s * 0.8}, {cx - s * 0.05, cy - s * 0.35}, {cx + s * 0.85, cy - s * 0.35},
              {cx + s * 0.85, cy + s * 0.35}, {cx - s * 0.05, cy + s * 0.35}, {cx - s * 0.05, cy + s * 0.8}});
}

void drawBackButton(cairo_t* cr) {
    buttonDisc(cr, 31.5, 31.5, 30, 0xff8c2a);
    arrowLeft(cr, 31.5, 31.5, 15);
    whiteIcon(cr, 3);
}

void drawArrowWhite(cairo_t* cr) {
    ellipse(cr, 31.5, 32, 28, 28);
    rgb(cr, 0xffffff, 0.25);
    // The path is kept so that the same circle can be stroked as a ring.
    cairo_fill_preserve(cr);
    rgb(cr, 0xffffff);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    arrowLeft(cr, 31.5, 32, 16);
    whiteIcon(cr, 2.6);
}

void drawCancel(cairo_t* cr) {
    buttonDisc(cr, 18.5, 18.5, 17.5, 0xe5322d);
    // The cross is two open lines with no area to fill, so whiteIcon() would not do. It is stroked
    // twice instead: 6.5 of ink, then 4 of white on the same path, which leaves a rim of 1.25.
    cairo_new_path(cr);
    cairo_move_to(cr, 12, 12);
    cairo_line_to(cr, 25, 25);
    cairo_move_to(cr, 25, 12);
    cairo_line_to(cr, 12, 25);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    rgb(cr, kInk);
    cairo_set_line_width(cr, 6.5);
    cairo_stroke_preserve(cr);
    rgb(cr, 0xffffff);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void drawSettings(cairo_t* cr) {
    buttonDisc(cr, 28.5, 29, 27.5, 0x2f8fe0);
    cairo_new_path(cr);
    const int teeth = 8;
    // Sixteen arcs of 22.5 degrees alternate between radius 16, a tooth, and radius 12, a gap.
    // cairo_arc draws a straight line from the current point to the start of its arc, and these
    // lines form the sides of the teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
        const double r = (i % 2 == 0) ? 16 : 12;
        if (i == 0) cairo_move_to(cr, 28.5 + r * std::cos(a0), 29 + r * std::sin(a0));
        cairo_arc(cr, 28.5, 29, r, a0, a1);
    }
    cairo_close_path(cr);
    // Without a new sub-path, cairo would join the rim of the gear to the hub with a line.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 28.5, 29, 5.5, 2 * M_PI, 0);
    cairo_close_path(cr);
    // Even-odd filling leaves the hub open, so the blue disc shows through the gear.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    whiteIcon(cr, 2.4);
}

void drawRandomize(cairo_t* cr) {
    roundRect(cr, 1.5, 1.5, 33, 30, 8);
    paintShape(cr, 0x39b54a, 2, 0.25);
    gloss(cr, 12, 8, 9, 4, 0.6);
    // Two crossing arrows: shuffle.
    cairo_new_path(cr);
    // Both strands go into one path, so all the ink is laid before any white. Stroked one after
    // the other, the second strand's ink would cut across the first one's white.
    cairo_move_to(cr, 8, 11);
    cairo_curve_to(cr, 16, 11, 18, 22, 26, 22);
    cairo_move_to(cr, 8, 22);
    cairo_curve_to(cr, 16, 22, 18, 11, 26, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    rgb(cr, kInk);
    cairo_set_line_width(cr, 5.2);
    cairo_stroke_preserve(cr);
    rgb(cr, 0xffffff);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The heads are closed shapes, so whiteIcon() can paint them. They come after the strands and
    // cover their ends: the lines stop at x 26 and the heads start at x 25.
    for (double y : {11.0, 22.0}) {
        poly(cr, {{25, y - 4.5}, {31, y}, {25, y + 4.5}});
        whiteIcon(cr, 1.6);
    }
}

// The phrase button: a pirate hat that says the sea-faring phrases.
void drawPhraseButton(cairo_t* cr) {
    buttonDisc(cr, 31.5, 32, 30, 0x8e44c8);
    // The hat spans x 12 to 51, which centres it on the disc at 31.5; the gold band below follows
    // its lower edge.
    smooth(cr, {{12, 38}, {20, 20}, {31.5, 14}, {43, 20}, {51, 38}, {31.5, 33}});
    paintShape(cr, 0x2b2b38, 2.4, 0.2);
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 37);
    cairo_curve_to(cr, 24, 32, 39, 32, 49, 37);
    rgb(cr, 0xf6c234);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    // A smiling skull-free badge: a white star.
    starPath(cr, 31.5, 25, 6, 2.7, 0);
    paintFlat(cr, 0xffffff, 1.2);
    // Speech marks under the brim.
    for (int i = 0; i < 3; ++i) {
        // The dots stand at x 23, 31.5 and 40, evenly about the middle of the disc.
        ellipse(cr, 23 + i * 8.5, 46, 2.6, 2.6);
        rgb(cr, 0xffffff);
        cairo_fill(cr);
    }
}

void drawStar(cairo_t* cr) {
    // The glow is painted first so that it lies behind the star.
    gloss(cr, 16, 16, 16, 16, 0.5);
    starPath(cr, 16, 17, 14.5, 6.8, 0);
    paintShape(cr, 0xffd21f, 1.8, 0.25);
    // Both eyes are gathered in one path and filled together.
    ellipse(cr, 13.5, 16, 1.4, 1.8);
    ellipse(cr, 18.5, 16, 1.4, 1.8);
    rgb(cr, kInk);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 13.5, 19.5);
    cairo_curve_to(cr, 15, 21.3, 17, 21.3, 18.5, 19.5);
    strokeInk(cr, 1);
    gloss(cr, 12, 11, 3, 2, 0.8);
}

void drawColoredStars(cairo_t* cr) {
    const std::uint32_t colours[] = {0xfff27a, 0xff9ad5, 0x8fe3ff, 0xb4ff9a, 0xffc27a};
    gloss(cr, 64, 64, 40, 40, 0.35);
    // The seed is a constant, so the sizes and turns stay the same from run to run. One more or
    // one fewer range() call changes every value drawn after it.
    Rng rng(77);
    for (int i = 0; i < 7; ++i) {
        // Star 0 is the big one in the middle, with r = 0. The other six stand on a circle of
        // radius 34 at multiples of a seventh of a turn, which leaves the place straight to the
        // right empty.
        const double a = i * 2 * M_PI / 7, r = i == 0 ? 0 : 34;
        const double x = 64 + r * std::cos(a), y = 64 + r * std::sin(a), s = i == 0 ? 26 : rng.range(9, 14);
        starPath(cr, x, y, s, s * 0.42, rng.range(0, 1));
        // Seven stars share five colours, so the last two repeat the first two.
        rgb(cr, colours[i % 5]);
        cairo_fill(cr);
        gloss(cr, x, y, s * 0.5, s * 0.5, 0.9);
    }
}

void drawConfetti(cairo_t* cr) {
    const std::uint32_t colours[] = {0xe5322d, 0x2f8fe0, 0x39b54a, 0xffc21a, 0x8e44c8, 0xff7ac8};
    Rng rng(5);
    // One piece for each colour; the loop must not run past the array.
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        // Three columns and two rows, each centre moved by up to 1 either way. Piece 4 is in
        // column 1 of row 1, at about (16, 22).
        cairo_translate(cr, 8 + (i % 3) * 8 + rng.range(-1, 1), 10 + (i / 3) * 12 + rng.range(-1, 1));
        cairo_rotate(cr, rng.range(0, M_PI));
        // Centred on the origin, so the piece turns about its own middle.
        roundRect(cr, -4, -2, 8, 4, 1);
        rgb(cr, colours[i]);
        cairo_fill(cr);
        // Undoes the shift and the turn; otherwise the next piece would be placed relative to this
        // one.
        cairo_restore(cr);
    }
}

// Fills the whole surface with a round fade: inner at full alpha in the centre, outer at half of
// it midway, and nothing at the rim. With alpha 0.8 the steps are 0.8, 0.4 and 0. Beyond the last
// stop cairo goes on with that stop's colour, so the corners stay clear.
void softBlob(cairo_t* cr, double size, std::uint32_t inner, std::uint32_t outer, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(size / 2, size / 2, 0, size / 2, size / 2, size / 2);
    auto stop = [&](double at, std::uint32_t c, double a) {
        // Splits 0xRRGGBB into parts from 0 to 1: 0xff6a1a gives 255, 106 and 26, each divided by
        // 255.
        cairo_pattern_add_color_stop_rgba(g, at, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                                          (c & 0xff) / 255.0, a);
    };
    stop(0, inner, alpha);
    stop(0.5, outer, alpha * 0.5);
    stop(1, outer, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this one can be dropped.
    cairo_pattern_destroy(g);
}

// ---- splash: a smiling sun whose eyes and mouth are separate images ----
void drawSplash(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 693, 360);
    fillVertical(cr, 0, 360, 0x6fd0fa, 0xfff3c4);
    // Drops the sky's rectangle so that it does not join the next shape.
    cairo_new_path(cr);
    // Stage point (x, y) is image point (x + 106.5, y + 20).
    const double fx = 64.5 + 106.5, fy = 80 + 20;
    gloss(cr, fx, fy, 90, 90, 0.6);
    // Sixteen rays, 22.5 degrees apart, run from radius 40 to a tip at 58. They are drawn before
    // the disc, whose radius is also 40, so it hides their bases.
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * M_PI / 16;
        poly(cr, {{fx + 40 * std::cos(a - 0.14), fy + 40 * std::sin(a - 0.14)},
                  {fx + 58 * std::cos(a), fy + 58 * std::sin(a)},
                  {fx + 40 * std::cos(a + 0.14), fy + 40 * std::sin(a + 0.14)}});
        paintFlat(cr, 0xffc21a, 2);
    }
    ellipse(cr, fx, fy, 40, 40);
    paintShape(cr, 0xffd43a, 3, 0.12);
    for (double dx : {-22.0, 22.0}) {
        ellipse(cr, fx + dx, fy + 8, 7, 4.5);
        rgb(cr, 0xff8a5a, 0.5);
        cairo_fill(cr);
    }
    // Gentle hills and the maker's name.
    smooth(cr, {{0, 300}, {200, 270}, {420, 290}, {693, 260}}, false);
    // The hill line was left open by the false above; these lines carry it down to the bottom
    // corners to make a solid area.
    cairo_line_to(cr, 693, 360);
    cairo_line_to(cr, 0, 360);
    cairo_close_path(cr);
    paintShape(cr, 0x74c76d, 3);
    // Both texts are centred on stage x 305, the middle of 140 to 470. A width of 320 reaches from
    // 145 to 465, just inside that room.
    const TextStyle title{0xffffff, 0x2a62b8, 9, 4};
    // Stage x 140 to 470 is clear of the sun and inside every screen's stage.
    drawText(cr, kPrint, "en", "Tamsel Brevick", fitSize(kPrint, "en", "Tamsel Brevick", 62, 320), 106.5 + 305,
             20 + 186, Align::Centre, title);
    const TextStyle small{0x2a62b8, 0xffffff, 6, 0};
    drawText(cr, kRound, "en", "games for little explorers", fitSize(kRound, "en", "games for little explorers", 26, 310),
             106.5 + 305, 20 + 226, Align::Centre, small);
}

// Both states use the same two centres, 9.5 and 31.5, and images of one size, so swapping them
// does not shift the face.
void drawSplashEyes(cairo_t* cr, bool open) {
    for (double cx : {9.5, 31.5}) {
        if (open) {
            ellipse(cr, cx, 7, 5.5, 6.3);
            rgb(cr, kInk);
            cairo_fill(cr);
            ellipse(cr, cx - 1.6, 5, 1.9, 1.9);
            rgb(cr, 0xffffff);
            cairo_fill(cr);
        } else {
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 6, 6);
            // The lids end at y 6 and sag to about 9.4 in the middle, a quarter of 6 plus three
            // quarters of 10.5.
            cairo_curve_to(cr, cx - 3, 10.5, cx + 3, 10.5, cx + 6, 6);
            strokeInk(cr, 2.4);
        }
    }
}

void drawSplashMouth(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 5);
    // The first curve is the lower lip, sagging to about y 16; the second returns along the upper
    // lip at about y 8. The tongue, from y 10 to 16, fits between them at the middle.
    cairo_curve_to(cr, 12, 20, 31, 20, 39, 5);
    cairo_curve_to(cr, 28, 9, 15, 9, 4, 5);
    cairo_close_path(cr);
    paintFlat(cr, 0xd9482b, 2.4);
    ellipse(cr, 21.5, 13, 6, 3);
    rgb(cr, 0xff9a8a);
    cairo_fill(cr);
}

// ---- title ----
void drawTitlePage(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 693, 360);
    // The sky's gradient runs to 220 although the sea covers it from 200, so its palest colour is
    // never reached at the horizon.
    fillVertical(cr, 0, 220, 0x3fb6f2, 0xcdf1ff);
    cairo_new_path(cr);
    smilingSun(cr, 600, 60, 30);
    // Clouds.
    const P clouds[] = {{150, 56}, {300, 40}, {470, 70}, {90, 120}, {420, 130}};
    for (const P& c : clouds) {
        cairo_new_path(cr);
        // Five puffs from 28 left to 28 right of the centre, the odd ones 8 higher and 4 larger.
        // They are filled as one path, so the overlaps do not come out denser than the rest at
        // alpha 0.92.
        for (int i = 0; i < 5; ++i) ellipse(cr, c.x - 28 + i * 14, c.y - (i % 2) * 8, 14 + (i % 2) * 4, 12 + (i % 2) * 4);
        rgb(cr, 0xffffff, 0.92);
        cairo_fill(cr);
    }
    // Sea and islands at the horizon.
    cairo_rectangle(cr, 0, 200, 693, 160);
    fillVertical(cr, 200, 360, 0x3cc0ee, 0x0e6fb4);
    cairo_new_path(cr);
    // The islands stand on y 202, a little below the horizon at 200, and are painted after the sea
    // so that no gap shows under them.
    smooth(cr, {{430, 202}, {480, 170}, {540, 160}, {600, 176}, {650, 202}}, false);
    cairo_close_path(cr);
    paintShape(cr, 0x5cbf5f, 2.4);
    smooth(cr, {{60, 202}, {100, 186}, {150, 190}, {190, 202}}, false);
    cairo_close_path(cr);
    paintShape(cr, 0x4aa95a, 2.4);
}

void drawTitleText(cairo_t* cr) {
    const char* word = "Skallowin";
    // One colour for each of the nine letters; a longer word needs more entries here.
    const std::uint32_t colours[] = {0xff5a3c, 0xffa21f, 0xffd21f, 0x4cc45a, 0x2f9be0, 0x9b59d8,
                                     0xff5a9c, 0xffa21f, 0x4cc45a};
    const double size = fitSize(kPrint, "en", word, 70, 420);
    // Starts half the word's width left of 219.5, the middle of the 439 wide image.
    double x = 219.5 - textWidth(kPrint, "en", word, size) / 2;
    for (int i = 0; word[i]; ++i) {
        // Takes one byte as one letter, so the word must be plain ASCII.
        const std::string letter(1, word[i]);
        const double w = textWidth(kPrint, "en", letter, size);
        cairo_save(cr);
        // The origin moves to the middle of the letter, so the tilt of 0.06 radians, about 3.4
        // degrees, turns each letter about itself.
        cairo_translate(cr, x + w / 2, 60);
        cairo_rotate(cr, (i % 2 ? 0.06 : -0.06));
        drawText(cr, kPrint, "en", letter, size, 0, (i % 2 ? -2 : 2), Align::Centre,
                 {colours[i], 0x3b2616, 9, 4});
        cairo_restore(cr);
        // Moves on by the letter's own width, outside the save and restore, so the tilts do not
        // add up along the word.
        x += w;
    }
    drawText(cr, kRound, "en", "Pirate Puzzles", 24, 219.5, 87, Align::Centre, {0xffffff, 0x2a62b8, 3.6, 0});
}

void drawParentsCircle(cairo_t* cr) {
    // The shadow is painted first, 3 lower than the button. A radius of 32 on a height of 65 makes
    // the ends nearly half circles.
    roundRect(cr, 4, 6, 147, 65, 32);
    rgb(cr, 0x000000, 0.2);
    cairo_fill(cr);
    roundRect(cr, 3, 3, 149, 65, 32);
    paintShape(cr, 0x2f8fe0, 3, 0.25);
    roundRect(cr, 10, 9, 135, 53, 26);
    rgb(cr, 0xffffff, 0.3);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    gloss(cr, 60, 18, 40, 8, 0.5);
}

void drawParentsLabel(cairo_t* cr) {
    // Only the label, on its own 112 wide image; 56 is its middle.
    drawText(cr, kRound, "en", "Parents", fitSize(kRound, "en", "Parents", 24, 104), 56, 21, Align::Centre,
             {0xffffff, 0x1f3f78, 4, 0});
}

void drawPlainBanner(cairo_t* cr) {
    // The shadow is the card's own shape, moved 1 right and 3 down.
    roundRect(cr, 3, 5, 264, 67, 14);
    rgb(cr, 0x000000, 0.18);
    cairo_fill(cr);
    roundRect(cr, 2, 2, 264, 67, 14);
    paintShape(cr, 0xfffbef, 2.6, 0.08);
    roundRect(cr, 8, 8, 252, 55, 10);
    rgb(cr, 0xf6c234);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
}

// The two apps the banners advertise, and their slogans in every language.
const std::map<std::string, std::string>& slogan(int ad) {
    // Both tables need an entry for every code that assetgen::languageCodes() returns, because
    // drawBannerText() looks them up with at(), which throws for an unknown key. They are built
    // once, so the returned reference stays valid.
    static const std::map<std::string, std::string> ad1 = {
        {"en", "More puzzle fun!"}, {"fr", "Encore des puzzles !"}, {"it", "Ancora più puzzle!"},
        {"de", "Noch mehr Puzzlespaß!"}, {"es", "¡Más puzles!"}, {"pt", "Mais quebra-cabeças!"},
        {"zh-Hans", "更多拼图乐趣！"}, {"zh-Hant", "更多拼圖樂趣！"}, {"ja", "パズルがもっと！"},
        {"ko", "더 많은 퍼즐 놀이!"}, {"sv", "Mer pusselkul!"}, {"da", "Mere puslesjov!"},
        {"nl", "Nog meer puzzelpret!"}, {"nb", "Mer puslemoro!"}, {"fi", "Lisää palapelejä!"},
        {"ru", "Ещё больше пазлов!"}, {"ar", "المزيد من الألغاز!"}};
    static const std::map<std::string, std::string> ad3 = {
        {"en", "Meet the farm animals!"}, {"fr", "Les animaux de la ferme !"}, {"it", "Gli animali della fattoria!"},
        {"de", "Die Bauernhoftiere!"}, {"es", "¡Los animales de la granja!"}, {"pt", "Os animais da fazenda!"},
        {"zh-Hans", "来认识农场动物吧！"}, {"zh-Hant", "來認識農場動物吧！"}, {"ja", "牧場の動物に会おう！"},
        {"ko", "농장 동물을 만나요!"}, {"sv", "Djuren på gården!"}, {"da", "Dyrene på gården!"},
        {"nl", "De boerderijdieren!"}, {"nb", "Dyrene på gården!"}, {"fi", "Maatilan eläimet!"},
        {"ru", "Животные фермы!"}, {"ar", "حيوانات المزرعة!"}};
    // Any number but 1 gives the farm slogans; drawBannerText() chooses the name by the same rule.
    return ad == 1 ? ad1 : ad3;
}

// Banner text art: white, so the title's green tint colours it; it stands in the
// left part, beside the banner's picture. The title draws this art at 0.75 over
// the plain banner, whose gold frame and the picture leave the two lines this
// room (in the art's units): inside the frame, clear of the picture.
void drawBannerText(cairo_t* cr, int ad, const std::string& lang) {
    // The room is 172 wide and 70 high.
    constexpr double left = 24, right = 196, top = 50, bottom = 120, gap = 5;
    const std::string name = ad == 1 ? "Dino Puzzles" : "Farm Friends";
    const std::string line = slogan(ad).at(lang);
    // Each line is first fitted to the width alone; the height is dealt with below.
    double namesize = fitSize(kPrint, "en", name, 40, right - left);
    double linesize = fitSize(kRound, lang, line, 24, right - left);
    Ink a = textInk(kPrint, "en", name, namesize), b = textInk(kRound, lang, line, linesize);
    // Captures by reference, so each call measures the current a and b, also after they are
    // replaced in the loop.
    auto height = [&] { return a.above + a.below + gap + b.above + b.below; };
    // Both lines shrunk alike when together they are taller than the room.
    for (int tries = 0; tries < 8 && height() > bottom - top; ++tries) {
        // The gap keeps its size, so only the ink is scaled. With 80 of ink the height is 85, and
        // k = 65 / 80 = 0.8125 brings the ink down to 65. The ink is then measured again, since it
        // need not shrink exactly in step with the size; eight tries bound the loop.
        const double k = (bottom - top - gap) / (height() - gap);
        namesize *= k;
        linesize *= k;
        a = textInk(kPrint, "en", name, namesize);
        b = textInk(kRound, lang, line, linesize);
    }
    // Centres the pair in the room: a height of 60 leaves 10 spare and starts at 55.
    const double y = top + (bottom - top - height()) / 2;
    const double centre = (left + right) / 2;
    const TextStyle style{0xffffff, 0x9a9a9a, 0, 0};
    // The text is placed by its baseline, so the ink above it is added to the top edge.
    drawText(cr, kPrint, "en", name, namesize, centre, y + a.above, Align::Centre, style);
    drawText(cr, kRound, lang, line, linesize, centre, y + a.above + a.below + gap + b.above, Align::Centre, style);
}

// Positions are shares of w and h, so the same scene serves the 170 by 144 banner picture and the
// 99 by 82 app icon. The outline widths are fixed and look heavier in the small one.
void farmPicture(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, 0x7fd3ff, 0xe6f8ff);
    cairo_new_path(cr);
    // The hill runs 10 past the sides and the bottom, which keeps its outline there out of the
    // picture.
    smooth(cr, {{-10, h * 0.62}, {w * 0.4, h * 0.52}, {w + 10, h * 0.64}}, false);
    cairo_line_to(cr, w + 10, h + 10);
    cairo_line_to(cr, -10, h + 10);
    cairo_close_path(cr);
    paintShape(cr, 0x6cc36a, 2);
    // Barn.
    const double bx = w * 0.6, by = h * 0.58, bw = w * 0.3, bh = h * 0.3;
    cairo_rectangle(cr, bx, by - bh, bw, bh);
    paintShape(cr, 0xd9482b, 2);
    poly(cr, {{bx - 4, by - bh}, {bx + bw / 2, by - bh * 1.7}, {bx + bw + 4, by - bh}});
    paintShape(cr, 0x8a3a20, 2);
    cairo_rectangle(cr, bx + bw * 0.35, by - bh * 0.6, bw * 0.3, bh * 0.6);
    paintFlat(cr, 0xffffff, 1.6);
    // A sheep.
    const double sx = w * 0.28, sy = h * 0.68, s = h * 0.14;
    // Six overlapping puffs from s left to s right of the centre make the wool; the dark head goes
    // on afterwards, over the left end.
    for (int i = 0; i < 6; ++i) ellipse(cr, sx - s + i * s * 0.4, sy - (i % 2) * s * 0.3, s * 0.45, s * 0.45);
    paintFlat(cr, 0xffffff, 1.8);
    ellipse(cr, sx - s * 1.2, sy, s * 0.35, s * 0.3);
    paintFlat(cr, 0x3b2616, 0);
}

void dinoPicture(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, 0xffd27a, 0xfff4d6);
    cairo_new_path(cr);
    poly(cr, {{-5, h * 0.7}, {w * 0.25, h * 0.35}, {w * 0.45, h * 0.7}});
    paintShape(cr, 0xb08050, 2);
    cairo_rectangle(cr, -5, h * 0.72, w + 10, h * 0.3);
    paintShape(cr, 0x7cc35a, 2);
    // A friendly green dinosaur.
    const double cx = w * 0.62, cy = h * 0.62, s = h / 144;
    smooth(cr, {{cx - 50 * s, cy + 8 * s}, {cx - 10 * s, cy - 26 * s}, {cx + 30 * s, cy - 20 * s},
                {cx + 40 * s, cy + 14 * s}, {cx, cy + 30 * s}});
    paintShape(cr, 0x4cc45a, 2.4);
    // The neck and head start inside the body and share its colour, so the two read as one animal.
    smooth(cr, {{cx + 22 * s, cy - 16 * s}, {cx + 26 * s, cy - 62 * s}, {cx + 48 * s, cy - 66 * s},
                {cx + 52 * s, cy - 48 * s}, {cx + 36 * s, cy - 40 * s}, {cx + 36 * s, cy - 10 * s}});
    paintShape(cr, 0x4cc45a, 2.4);
    ellipse(cr, cx + 44 * s, cy - 56 * s, 3 * s, 3.4 * s);
    rgb(cr, kInk);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        // Each spike stands 14 right of the last and 3 higher, following the slope of the back.
        poly(cr, {{cx - 30 * s + i * 14 * s, cy - 14 * s + i * -3 * s}, {cx - 24 * s + i * 14 * s, cy - 30 * s - i * 3 * s},
                  {cx - 18 * s + i * 14 * s, cy - 18 * s - i * 3 * s}});
        paintFlat(cr, 0xffa21f, 1.4);
    }
}

// Small app icons of the maker's other games, for the parents' section.
void appIcon(cairo_t* cr, int which) {
    const std::uint32_t bg[] = {0x7fd3ff, 0xffd27a, 0xb4ff9a, 0xffb3c7, 0xc9b8ff, 0x9ae6ff};
    roundRect(cr, 3, 3, 99, 82, 16);
    paintShape(cr, bg[which], 2.6, 0.15);
    cairo_save(cr);
    // The clip lies 1.5 inside the tile's edge, so the scenes, which paint beyond their bounds,
    // cannot cover the whole outline or spill over the round corners.
    roundRect(cr, 4.5, 4.5, 96, 79, 14.5);
    cairo_clip(cr);
    // Moves the origin to the tile's corner, so the pictures use coordinates from 0 to 99 by 82.
    cairo_translate(cr, 3, 3);
    switch (which) {
        case 0: dinoPicture(cr, 99, 82); break;
        case 1: farmPicture(cr, 99, 82); break;
        case 2: {  // a fish
            smooth(cr, {{20, 42}, {46, 22}, {74, 40}, {46, 60}});
            paintShape(cr, 0xff8a2a, 2.4);
            poly(cr, {{70, 40}, {88, 26}, {88, 56}});
            paintShape(cr, 0xff8a2a, 2.4);
            ellipse(cr, 32, 38, 3, 3);
            rgb(cr, kInk);
            cairo_fill(cr);
            break;
        }
        case 3: {  // a flower
            // Six petals, 60 degrees apart at radius 16; the yellow centre is painted last, over
            // their inner ends.
            for (int i = 0; i < 6; ++i)
                ellipse(cr, 50 + 16 * std::cos(i * M_PI / 3), 40 + 16 * std::sin(i * M_PI / 3), 10, 10);
            paintFlat(cr, 0xff5a9c, 2);
            ellipse(cr, 50, 40, 10, 10);
            paintFlat(cr, 0xffd21f, 2);
            break;
        }
        case 4: {  // a rocket
            smooth(cr, {{50, 8}, {64, 30}, {62, 62}, {38, 62}, {36, 30}});
            paintShape(cr, 0xffffff, 2.4);
            ellipse(cr, 50, 32, 7, 7);
            paintFlat(cr, 0x2f8fe0, 2);
            poly(cr, {{44, 62}, {50, 78}, {56, 62}});
            paintFlat(cr, 0xff8a2a, 1.6);
            break;
        }
        default: {  // a car
            roundRect(cr, 18, 34, 64, 22, 8);
            paintShape(cr, 0xe5322d, 2.4);
            roundRect(cr, 32, 22, 34, 18, 6);
            paintShape(cr, 0xe5322d, 2.4);
            for (double x : {32.0, 68.0}) {
                ellipse(cr, x, 58, 8, 8);
                paintFlat(cr, 0x3b3b48, 2);
            }
            break;
        }
    }
    // Ends the clip and the shift; the gloss is placed in image coordinates again.
    cairo_restore(cr);
    gloss(cr, 36, 14, 26, 6, 0.5);
}

void drawMoreBanners(cairo_t* cr) {
    // The plate behind the parents' section's two links: a cream scroll for the
    // rust text of the maker's other apps (centre y 19.5), and under it a red
    // ribbon for the cream text of the illustrator's page (centre y 58.5).
    const std::uint32_t red = 0xc0392b;
    for (double side : {0.0, 1.0}) {
        // Mirrors x in the 345 wide image for the right side: 34 becomes 311. One list of points
        // thus gives both tails, and the point at x 11 cuts the notch in each.
        auto x = [side](double v) { return side ? 345 - v : v; };
        poly(cr, {{x(1), 47}, {x(34), 47}, {x(34), 79}, {x(1), 79}, {x(11), 63}});
        paintShape(cr, darker(red, 0.25), 2.4);
    }
    // The ribbon spans x 18 to 327 and so covers the tails' inner ends at 34 and 311, which makes
    // them look folded behind it. Its height of 35 from y 41 puts the middle at 58.5.
    roundRect(cr, 18, 41, 309, 35, 5);
    paintShape(cr, red, 2.6, 0.2);
    gloss(cr, 172, 47, 120, 3, 0.3);
    roundRect(cr, 5, 3, 335, 33, 15);
    paintShape(cr, 0xfff6e0, 2.6, 0.1);
    gloss(cr, 120, 10, 80, 4, 0.5);
}

void drawRateButton(cairo_t* cr) {
    roundRect(cr, 3, 4, 349, 50, 25);
    paintShape(cr, 0xff8c2a, 2.8, 0.25);
    gloss(cr, 120, 14, 90, 7, 0.45);
    // The stars stand evenly about 177.5, the middle of the image. Text up to 250 wide reaches
    // from 52.5 to 302.5 and stays clear of them, as they end at 45 and begin at 310.
    for (double x : {30.0, 325.0}) {
        starPath(cr, x, 29, 15, 6.5, 0);
        paintShape(cr, 0xffd21f, 2, 0.2);
    }
    const std::string text = "Please Rate this App";
    drawText(cr, kRound, "en", text, fitSize(kRound, "en", text, 30, 250), 177.5, 39, Align::Centre,
             {0xffffff, 0x8a3a10, 5, 0});
}

void drawBoard(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 387, 322);
    fillVertical(cr, 0, 322, 0xfdf6e3, 0xf1e2bf);
    cairo_new_path(cr);
    // Faint dotted paper so the outline and the gaps read.
    for (double y = 10; y < 322; y += 16)
        for (double x = 10 + (static_cast<int>(y / 16) % 2) * 8; x < 387; x += 16) ellipse(cr, x, y, 1.1, 1.1);
    // The loops above only gather the dots, in rows 16 apart with every second row moved 8 to the
    // right; this single fill paints them all.
    rgb(cr, 0xc8b48a, 0.5);
    cairo_fill(cr);
}

// A JPEG thumbnail: the frame runs along the picture's edge, so no square
// corners of the card show outside it.
void drawBlankPuzzle(cairo_t* cr) {
    roundRect(cr, 0, 0, 162, 132, 0);
    rgb(cr, 0xfdf6e3);
    cairo_fill(cr);
    cairo_rectangle(cr, 2, 2, 158, 128);
    rgb(cr, 0xc8a46a);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The frame of a puzzle scene: sea-blue tray panel on the left, a wooden frame
// with a window where the picture lies (stage 95..480 x 0..320).
void drawPuzzleFrame(cairo_t* cr) {
    // The stage is 480 by 320 in an image of 693 by 360, so half of the spare space lies on each
    // side: 213 / 2 and 40 / 2.
    const double ox = 106.5, oy = 20;  // stage point (0, 0) in the image
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 693, 360);
    roundRect(cr, ox + 95, oy + 0, 385, 320, 6);
    // With the even-odd rule the window inside the full rectangle counts as outside. Everything
    // below is clipped to the frame, and the window stays transparent for the picture to show.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // Wood all round.
    cairo_rectangle(cr, 0, 0, 693, 360);
    fillVertical(cr, 0, 360, 0xc98b4b, 0xa86a32);
    cairo_new_path(cr);
    for (double y = 4; y < 360; y += 11) {
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, 200, y + 3, 480, y - 3, 693, y + 2);
    }
    rgb(cr, 0x7a4a24, 0.25);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The tray: a sea-blue panel left of the picture.
    roundRect(cr, ox - 100, oy + 4, 100 + 86, 312, 14);
    fillVertical(cr, oy, oy + 320, 0x59c6f0, 0x2a8fd0);
    // Outlines the panel just filled, so it depends on fillVertical() keeping the path.
    strokeInk(cr, 3);
    Rng rng(3);
    for (int i = 0; i < 18; ++i) {
        // The ranges allow for the largest radius of 5, so each bubble stays within the tray.
        ellipse(cr, ox + rng.range(-90, 78), oy + rng.range(14, 306), rng.range(2, 5), rng.range(2, 5));
        rgb(cr, 0xffffff, 0.25);
        cairo_fill(cr);
    }
    // The window's bevel.
    roundRect(cr, ox + 95 - 5, oy - 5, 395, 330, 10);
    rgb(cr, 0x6b3a1e);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    roundRect(cr, ox + 95 - 1.5, oy - 1.5, 388, 323, 7);
    rgb(cr, 0xf6c234);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Also brings back the caller's fill rule and clip.
    cairo_restore(cr);
}

}  // namespace

// Adds each image's name, size and drawing function to the list; nothing is drawn here. The
// functions use fixed coordinates, so a size changed here needs the matching change there. The
// .jpg entries paint their whole area, since JPEG has no transparency.
void addInterfaceArt(std::vector<ImageArt>& images) {
    images.push_back({"splashscreen.jpg", 693, 360, drawSplash});
    images.push_back({"splasheyes.png", 41, 14, [](cairo_t* cr) { drawSplashEyes(cr, true); }});
    images.push_back({"splasheyesclosed.png", 41, 14, [](cairo_t* cr) { drawSplashEyes(cr, false); }});
    images.push_back({"splashmouth.png", 43, 20, drawSplashMouth});
    images.push_back({"titlepage.jpg", 693, 360, drawTitlePage});
    images.push_back({"skerrowsprites/titletext.png", 439, 92, drawTitleText});
    images.push_back({"parentscircle.png", 155, 77, drawParentsCircle});
    images.push_back({"parents-button-en.png", 112, 28, drawParentsLabel});
    images.push_back({"plain-banner.png", 270, 75, drawPlainBanner});
    images.push_back({"ad1pic.jpg", 170, 144, [](cairo_t* cr) { dinoPicture(cr, 170, 144); }});
    images.push_back({"ad3pic.jpg", 170, 144, [](cairo_t* cr) { farmPicture(cr, 170, 144); }});
    for (const std::string& lang : assetgen::languageCodes()) {
        // lang is copied into the function, which is kept in the list after the loop variable is
        // gone.
        images.push_back({"ad1-" + lang + ".png", 365, 163, [lang](cairo_t* cr) { drawBannerText(cr, 1, lang); }});
        images.push_back({"ad3-" + lang + ".png", 365, 163, [lang](cairo_t* cr) { drawBannerText(cr, 3, lang); }});
    }
    images.push_back({"cancelbutton.png", 37, 37, drawCancel});
    images.push_back({"settingsbutton.png", 57, 58, drawSettings});
    images.push_back({"arrowwhite.png", 63, 64, drawArrowWhite});
    images.push_back({"blankpuz.jpg", 162, 132, drawBlankPuzzle});
    images.push_back({"ratebutton.png", 355, 58, drawRateButton});
    images.push_back({"backbutton.png", 63, 63, drawBackButton});
    images.push_back({"morebanners.png", 345, 81, drawMoreBanners});
    const char* icons[] = {"ad1pic2.png", "ad3pic2.png", "ad5pic2.png", "ad6pic2.png", "ad7pic2.png", "ad8pic2.png"};
    // The place in icons is the number appIcon() switches on, so the two orders must agree:
    // ad1pic2.png is case 0, the dinosaur, and ad3pic2.png is case 1, the farm.
    for (int i = 0; i < 6; ++i) images.push_back({icons[i], 105, 88, [i](cairo_t* cr) { appIcon(cr, i); }});
    images.push_back({"back.jpg", 387, 322, drawBoard});
    images.push_back({"puzzleback2.png", 693, 360, drawPuzzleFrame});
    images.push_back({"randomize.png", 36, 33, drawRandomize});
    images.push_back({"skerrowbutton.png", 63, 64, drawPhraseButton});
    images.push_back({"star.png", 32, 32, drawStar});
    images.push_back({"colored_stars.png", 128, 128, drawColoredStars});
    images.push_back({"confetti.png", 32, 32, drawConfetti});
    // The size given to softBlob() must match the image's, or the fade would be off centre.
    images.push_back({"flame2.png", 128, 128, [](cairo_t* cr) { softBlob(cr, 128, 0xfff3a0, 0xff6a1a, 1); }});
    images.push_back({"smoke.png", 128, 128, [](cairo_t* cr) { softBlob(cr, 128, 0xdddddd, 0x999999, 0.8); }});
    images.push_back({"snow.png", 64, 64, [](cairo_t* cr) { softBlob(cr, 64, 0xffffff, 0xe6f4ff, 1); }});
}

}  // namespace gen
