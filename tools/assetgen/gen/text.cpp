/*
 * Turns UTF-8 text into positioned glyphs and either draws or measures them. Each drawing or
 * measuring call picks a face, shapes the line at one fixed size and scales the result to the size
 * asked for. Faces are opened on first use and shared by all threads, so these calls hold a single
 * mutex and take turns. Shutdown empties that cache and belongs after the last of them.
 */
#include "gen/text.hpp"

#include "gen/draw.hpp"
#include "gen/fonts.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace gen {
namespace {

struct Face {
    FT_Face ft = nullptr;         // shaping and coverage, kept at the nominal size
    FT_Face drawing = nullptr;    // cairo's own, which it resizes as it draws
    cairo_font_face_t* cairo = nullptr;
    hb_font_t* hb = nullptr;
};

constexpr double kNominal = 64;  // shaping size in pixels

// References to the cached faces stay valid while others are added, because std::map does not move
// its elements. pick relies on this when it holds one face and opens another.
struct Fonts {
    std::mutex mutex;
    FT_Library library = nullptr;
    std::map<std::string, Face> faces;

    // The caller must hold the mutex. The index is part of the key because one font file can
    // contain several faces.
    Face& face(const std::string& path, int index) {
        const std::string key = path + "#" + std::to_string(index);
        auto it = faces.find(key);
        if (it != faces.end()) return it->second;
        if (!library && FT_Init_FreeType(&library)) throw std::runtime_error("FreeType failed to start");
        Face f;
        if (FT_New_Face(library, path.c_str(), index, &f.ft)) throw std::runtime_error("cannot open font " + path);
        // Sizes are in 1/64 units, and at 72 dpi a point equals a pixel, so 4096 means 64 pixels.
        FT_Set_Char_Size(f.ft, 0, static_cast<FT_F26Dot6>(kNominal * 64), 72, 72);
        f.hb = hb_ft_font_create_referenced(f.ft);
        if (FT_New_Face(library, path.c_str(), index, &f.drawing)) throw std::runtime_error("cannot open font " + path);
        // Cairo does not take ownership of the FreeType face, so it has to stay open for as long
        // as cairo may use it.
        f.cairo = cairo_ft_font_face_create_for_ft_face(f.drawing, FT_LOAD_NO_HINTING);
        return faces.emplace(key, f).first->second;
    }

    void shutdown() {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& [key, f] : faces) {
            hb_font_destroy(f.hb);
            cairo_font_face_destroy(f.cairo);
        }
        // Cairo's caches can still refer to the FreeType faces, so they are emptied before those
        // faces are closed. No other thread may be using cairo at this point.
        cairo_debug_reset_static_data();
        for (auto& [key, f] : faces) {
            FT_Done_Face(f.ft);
            FT_Done_Face(f.drawing);
        }
        faces.clear();
        if (library) FT_Done_FreeType(library);
        library = nullptr;
    }
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

std::vector<char32_t> codepoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        // The lead byte gives its low bits and each following byte adds six. For C3 A9 that is 3,
        // then 3 * 64 + 0x29 = 0xE9. A sequence cut off by the end of the text yields what was
        // read so far.
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Glyph 0 is the font's missing glyph. Spaces and control characters are not checked.
bool covers(Face& f, std::string_view text) {
    for (char32_t cp : codepoints(text))
        if (cp > 0x20 && FT_Get_Char_Index(f.ft, cp) == 0) return false;
    return true;
}

// The face for a family, language and text; the caller holds the mutex.
Face& pick(std::string_view family, std::string_view language, std::string_view text) {
    Face* own = nullptr;
    for (const FontFile& font : fontFiles()) {
        if (font.family != family) continue;
        const std::string path = installedPath(font);
        if (path.empty()) continue;
        if (font.languages.empty()) {
            own = &fonts().face(path, font.index);
            continue;
        }
        if (font.languages == "*") {
            if (own && covers(*own, text)) return *own;
            return fonts().face(path, font.index);
        }
        if (font.languages == language) return fonts().face(path, font.index);
    }
    if (own) return *own;
    throw std::runtime_error("no font for family " + std::string(family));
}

struct Shaped {
    std::vector<cairo_glyph_t> glyphs;
    double width = 0;
};

Shaped shape(Face& f, std::string_view text, double size) {
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buf);
    hb_shape(f.hb, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    Shaped out;
    // HarfBuzz reports 1/64 pixels at the nominal size. For size 32 the factor is 1/128, so an
    // advance of 2560 becomes 20.
    const double k = size / kNominal / 64.0;
    double x = 0;
    for (unsigned i = 0; i < n; ++i) {
        // After shaping, `codepoint` holds a glyph index. y is negated because HarfBuzz counts
        // upwards and cairo downwards.
        out.glyphs.push_back({info[i].codepoint, x + pos[i].x_offset * k, -pos[i].y_offset * k});
        x += pos[i].x_advance * k;
    }
    out.width = x;
    hb_buffer_destroy(buf);
    return out;
}

}  // namespace

void drawText(cairo_t* cr, std::string_view family, std::string_view language, std::string_view text, double size,
              double x, double y, Align align, const TextStyle& style) {
    std::lock_guard<std::mutex> lock(fonts().mutex);
    Face& f = pick(family, language, text);
    Shaped s = shape(f, text, size);
    const double start = align == Align::Left ? x : align == Align::Right ? x - s.width : x - s.width / 2;
    for (cairo_glyph_t& g : s.glyphs) {
        g.x += start;
        g.y += y;
    }
    cairo_save(cr);
    cairo_set_font_face(cr, f.cairo);
    cairo_set_font_size(cr, size);
    // The same outlines at every density and in every order of drawing.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadow > 0) {
        cairo_save(cr);
        cairo_translate(cr, style.shadow * 0.6, style.shadow);
        cairo_new_path(cr);
        cairo_glyph_path(cr, s.glyphs.data(), static_cast<int>(s.glyphs.size()));
        if (style.outlineWidth > 0) {
            cairo_set_line_width(cr, style.outlineWidth);
            rgb(cr, 0x000000, 0.3);
            cairo_stroke_preserve(cr);
        }
        rgb(cr, 0x000000, 0.3);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    cairo_glyph_path(cr, s.glyphs.data(), static_cast<int>(s.glyphs.size()));
    // The stroke is centred on the letter's edge and the fill then covers its inner half, so with
    // an opaque fill a width of 6 shows as 3.
    if (style.outlineWidth > 0) {
        cairo_set_line_width(cr, style.outlineWidth);
        rgb(cr, style.outline);
        cairo_stroke_preserve(cr);
    }
    rgb(cr, style.fill, style.fillAlpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

double textWidth(std::string_view family, std::string_view language, std::string_view text, double size) {
    std::lock_guard<std::mutex> lock(fonts().mutex);
    return shape(pick(family, language, text), text, size).width;
}

Ink textInk(std::string_view family, std::string_view language, std::string_view text, double size) {
    std::lock_guard<std::mutex> lock(fonts().mutex);
    Face& f = pick(family, language, text);
    Shaped s = shape(f, text, size);
    cairo_matrix_t scale, identity;
    cairo_matrix_init_scale(&scale, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* font = cairo_scaled_font_create(f.cairo, &scale, &identity, options);
    cairo_text_extents_t e{};
    cairo_scaled_font_glyph_extents(font, s.glyphs.data(), static_cast<int>(s.glyphs.size()), &e);
    cairo_scaled_font_destroy(font);
    cairo_font_options_destroy(options);
    // The bearing is negative above the baseline: -30 with a height of 38 gives 30 above and 8
    // below.
    return {-e.y_bearing, e.height + e.y_bearing};
}

double fitSize(std::string_view family, std::string_view language, std::string_view text, double size,
               double maxWidth) {
    const double w = textWidth(family, language, text, size);
    // Shaping at a fixed size makes width proportional to size: 200 wide at size 40 with a limit
    // of 150 gives 30.
    return w > maxWidth ? size * maxWidth / w : size;
}

void shutdownText() { fonts().shutdown(); }

}  // namespace gen
