#pragma once
// Words drawn with the game's fonts: shaped with HarfBuzz (so Arabic joins and
// runs right to left), drawn as cairo paths with a fill and an outline.
#include <cairo.h>

#include <cstdint>
#include <string_view>

namespace gen {

enum class Align { Left, Centre, Right };

struct TextStyle {
    std::uint32_t fill = 0xffffff;
    std::uint32_t outline = 0x3b2616;
    double outlineWidth = 0;  // 0: none
    double shadow = 0;        // drop shadow offset, 0: none
    double fillAlpha = 1;
};

// Draws one line with its baseline centre (or left/right end) at (x, y).
// `language` picks the fallback face for scripts the family's face lacks.
void drawText(cairo_t* cr, std::string_view family, std::string_view language, std::string_view text, double size,
              double x, double y, Align align, const TextStyle& style);
// Width of the line at that size.
double textWidth(std::string_view family, std::string_view language, std::string_view text, double size);
// How far the line's letters reach above and below its baseline at that size.
struct Ink {
    double above = 0, below = 0;
};
Ink textInk(std::string_view family, std::string_view language, std::string_view text, double size);
// The largest size up to `size` at which the line fits in `maxWidth`.
double fitSize(std::string_view family, std::string_view language, std::string_view text, double size,
               double maxWidth);

// Releases the font faces (call once, after all drawing).
void shutdownText();

}  // namespace gen
