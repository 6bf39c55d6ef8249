// Text objects: lines set in a registry font at device resolution, with per-run
// fallback fonts for scripts the font lacks (CJK, Arabic), Arabic shaped right to
// left through HarfBuzz, optional embossing or outline, and left, centred or right lines.
#include <eng/assets.hpp>
#include <eng/engine.hpp>
#include <eng/render.hpp>

#include <SDL.h>
#include <SDL_ttf.h>

#include "sdl_handles.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// ---- characters ----

std::vector<std::pair<char32_t, size_t>> decodeUtf8(const std::string& s) {
    // Code points with the byte offset each starts at; bad bytes read as U+FFFD.
    std::vector<std::pair<char32_t, size_t>> out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length; 0 marks a stray continuation byte or
        // one that can lead nothing.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut off by the end of the string is bad too, and this test keeps the loop
        // below from reading past it.
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            // Each continuation byte adds six bits: E4 BD A0 goes 0x4, 0x13D, 0x4F60.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A bad sequence costs one byte, not its announced length, so decoding picks up again at
        // the next good lead byte: E4 41 gives U+FFFD at 0 and 'A' at 1.
        if (!ok) {
            out.push_back({0xFFFD, i});
            ++i;
            continue;
        }
        out.push_back({cp, i});
        i += len;
    }
    return out;
}

// How a character joins a run: Strong fixes its script and direction, Neutral goes along with
// whatever run is open, and Number keeps to runs of its own, which stay left to right inside a
// right-to-left line.
enum class Kind { Neutral, Number, Strong };

struct CharClass {
    Kind kind = Kind::Neutral;
    const char* script = "Zyyy";  // ISO 15924, as HarfBuzz wants it
    bool rtl = false;
};

CharClass classify(char32_t c) {
    auto in = [c](char32_t a, char32_t b) { return c >= a && c <= b; };
    // Digits must be tested before the Arabic block: U+0660 to U+0669 and U+06F0 to U+06F9 lie
    // inside it and would otherwise come back as Strong and right to left.
    if (in('0', '9') || in(0x0660, 0x0669) || in(0x06F0, 0x06F9)) return {Kind::Number, "Zyyy", false};
    if (in(0x0600, 0x06FF) || in(0x0750, 0x077F) || in(0x08A0, 0x08FF) || in(0xFB50, 0xFDFF) || in(0xFE70, 0xFEFF))
        return {Kind::Strong, "Arab", true};
    if (in(0x0590, 0x05FF)) return {Kind::Strong, "Hebr", true};
    if (in(0x1100, 0x11FF) || in(0x3130, 0x318F) || in(0xAC00, 0xD7AF)) return {Kind::Strong, "Hang", false};
    if (in(0x3040, 0x309F)) return {Kind::Strong, "Hira", false};
    if (in(0x30A0, 0x30FF) || in(0x31F0, 0x31FF)) return {Kind::Strong, "Kana", false};
    if (in(0x3400, 0x4DBF) || in(0x4E00, 0x9FFF) || in(0xF900, 0xFAFF) || c >= 0x20000)
        return {Kind::Strong, "Hani", false};
    if (in(0x0400, 0x052F)) return {Kind::Strong, "Cyrl", false};
    if (in(0x0370, 0x03FF)) return {Kind::Strong, "Grek", false};
    if (in('a', 'z') || in('A', 'Z') || in(0x00C0, 0x024F)) {
        // U+00D7 and U+00F7 are the multiplication and division signs in the middle of the Latin
        // letters; they fall through to Neutral.
        if (c != 0x00D7 && c != 0x00F7) return {Kind::Strong, "Latn", false};
    }
    return {};
}

// ---- one line ----

struct Coverage {
    // Rows are stored top to bottom with no padding, so alpha must hold exactly width * height
    // bytes; the pixel at (x, y) is alpha[y * width + x].
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
    // Adds another coverage at (x, y), keeping the stronger of the two.
    void add(const Coverage& o, int x, int y) {
        for (int j = 0; j < o.height; ++j) {
            int ty = y + j;
            // Whatever falls outside this coverage is dropped, so callers may pass offsets that
            // hang over an edge.
            if (ty < 0 || ty >= height) continue;
            for (int i = 0; i < o.width; ++i) {
                int tx = x + i;
                if (tx < 0 || tx >= width) continue;
                auto& d = alpha[static_cast<size_t>(ty) * width + tx];
                // The maximum, not the sum: where two pieces overlap, their soft edges do not
                // build up and the byte cannot overflow.
                d = std::max(d, o.alpha[static_cast<size_t>(j) * o.width + i]);
            }
        }
    }
};

// The coverage grown by r pixels all round: each pixel the strongest within a
// disc of radius r, so the letters' outline is round at its corners.
Coverage dilated(const Coverage& c, int r) {
    Coverage out;
    out.width = c.width + 2 * r;
    out.height = c.height + 2 * r;
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
    // Half the disc's width at each row, worked out once: for r = 2 the rows -2 to 2 reach 0, 1,
    // 2, 1, 0 pixels to either side.
    std::vector<int> reach(static_cast<size_t>(2 * r + 1));
    for (int dy = -r; dy <= r; ++dy)
        reach[static_cast<size_t>(dy + r)] = static_cast<int>(std::sqrt(static_cast<double>(r * r - dy * dy)));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const std::uint8_t a = c.alpha[static_cast<size_t>(y) * c.width + x];
            // Each covered pixel stamps a whole disc, so the work grows with the square of r;
            // empty pixels would change nothing.
            if (!a) continue;
            for (int dy = -r; dy <= r; ++dy) {
                const int w = reach[static_cast<size_t>(dy + r)];
                // Points at the disc's centre column. Source (x, y) lands at (x + r, y + r), and
                // the margin of r on every side keeps row[-w] to row[w] inside the buffer without
                // clipping.
                std::uint8_t* row = &out.alpha[static_cast<size_t>(y + r + dy) * out.width + x + r];
                for (int dx = -w; dx <= w; ++dx) row[dx] = std::max(row[dx], a);
            }
        }
    return out;
}

// Keeps the surface's alpha and drops its colour, which paintOver supplies later. The surface
// stays the caller's; a failed conversion gives an empty coverage.
Coverage coverageOf(SDL_Surface* glyphs) {
    Coverage c;
    // Blended glyphs come as ARGB8888; anything else is converted to it first.
    detail::SurfacePtr converted;
    SDL_Surface* s = glyphs;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0));
        s = converted.get();
    }
    if (!s) return c;
    c.width = s->w;
    c.height = s->h;
    c.alpha.resize(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may be more than width * 4, so rows are stepped by it and not
        // by the width.
        const auto* p = static_cast<const std::uint32_t*>(s->pixels) + static_cast<size_t>(y) * (s->pitch / 4);
        for (int x = 0; x < s->w; ++x) c.alpha[static_cast<size_t>(y) * s->w + x] = static_cast<std::uint8_t>(p[x] >> 24);
    }
    return c;
}

// A half-open byte range of the line, with an index into the font chain. The script points at one
// of classify's string literals, so copying a Run copies no text; it stays null until a strong
// character arrives.
struct Run {
    size_t begin = 0, end = 0;  // bytes
    size_t font = 0;
    Kind kind = Kind::Neutral;
    const char* script = nullptr;  // of its first strong character
    bool rtl = false;
};

// Splits a line into runs of one font, one script and one direction.
std::vector<Run> splitRuns(const std::string& line, const std::vector<FontFace>& chain) {
    std::vector<Run> runs;
    auto provides = [&](size_t f, char32_t c) { return TTF_GlyphIsProvided32(chain[f].probe, c) != 0; };
    for (auto [cp, at] : decodeUtf8(line)) {
        CharClass cc = classify(cp);
        if (!runs.empty()) {
            Run& r = runs.back();
            // With one font, "ab 12 cd" splits into "ab ", "12 " and "cd": the spaces join the run
            // before them, the digits cannot join a Strong run, and a letter cannot join a Number
            // run.
            bool fits = cc.kind == Kind::Neutral || (cc.kind == Kind::Number && r.kind == Kind::Number) ||
                        (cc.kind == Kind::Strong && r.kind != Kind::Number &&
                         (!r.script || std::string_view(r.script) == cc.script));
            // The run's own font is asked first, even if an earlier font in the chain has the
            // character too, so spaces and punctuation do not break up a run set in a fallback
            // font.
            if (fits && provides(r.font, cp)) {
                // A run opened by neutral characters, such as the bracket in "(ab", takes its
                // script and direction from the first letter to join it.
                if (cc.kind == Kind::Strong && !r.script) {
                    r.script = cc.script;
                    r.rtl = cc.rtl;
                    r.kind = Kind::Strong;
                }
                continue;
            }
            // A run's end is known when the next one starts; the last run's end is filled in after
            // the loop.
            r.end = at;
        }
        size_t f = 0;
        while (f < chain.size() && !provides(f, cp)) ++f;
        if (f == chain.size()) f = 0;  // nobody has it: the primary font's missing-glyph box
        Run r;
        r.begin = at;
        r.font = f;
        r.kind = cc.kind;
        if (cc.kind == Kind::Strong) {
            r.script = cc.script;
            r.rtl = cc.rtl;
        }
        runs.push_back(r);
    }
    if (!runs.empty()) runs.back().end = line.size();
    return runs;
}

// The chain must not be empty: its first font sets the least ascent, descent and line skip. An
// empty line has no runs and gives a coverage of width 0 that still has the font's height.
Coverage renderLine(const std::string& line, std::vector<FontFace>& chain, Assets& assets, int& lineSkip) {
    lineSkip = TTF_FontLineSkip(chain.front().font);
    std::vector<Run> runs = splitRuns(line, chain);
    // The first letter sets the line's direction; a right-to-left line shows its
    // runs in reverse order (each run is shaped in its own direction).
    auto firstStrong = std::find_if(runs.begin(), runs.end(), [](const Run& r) { return r.kind == Kind::Strong; });
    if (firstStrong != runs.end() && firstStrong->rtl) std::reverse(runs.begin(), runs.end());

    // SDL_ttf gives the descent as a negative number, hence the minimum below and the height as
    // ascent - descent: 20 and -5 make 25.
    int ascent = TTF_FontAscent(chain.front().font), descent = TTF_FontDescent(chain.front().font);
    struct Piece {
        Coverage cov;
        int advance = 0;
        int ascent = 0;
    };
    std::vector<Piece> pieces;
    int width = 0;
    for (const Run& r : runs) {
        TTF_Font* font = assets.open(chain[r.font]);
        if (!font) font = chain.front().font;
        std::string text = line.substr(r.begin, r.end - r.begin);
        // Direction and script stay set on the font, and several runs may share one, so both are
        // set for each run before it is measured or drawn.
        TTF_SetFontDirection(font, r.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, r.script ? r.script : "Zyyy");
        Piece p;
        p.ascent = TTF_FontAscent(font);
        ascent = std::max(ascent, p.ascent);
        descent = std::min(descent, TTF_FontDescent(font));
        lineSkip = std::max(lineSkip, TTF_FontLineSkip(font));
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        if (detail::SurfacePtr s{TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})})
            p.cov = coverageOf(s.get());
        // The wider of the measured and the drawn width, so the next piece does not start on top
        // of this one. A run that draws nothing keeps its measured width as a gap.
        p.advance = std::max(w, p.cov.width);
        width += p.advance;
        pieces.push_back(std::move(p));
    }
    Coverage out;
    out.width = width;
    out.height = std::max(1, ascent - descent);
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
    int x = 0;
    for (const Piece& p : pieces) {
        // Lines up the baselines: a fallback font with ascent 16 in a line of ascent 20 is set 4
        // pixels lower.
        out.add(p.cov, x, ascent - p.ascent);
        x += p.advance;
    }
    // A fallback font can make the line taller than any one font's skip; without this the next
    // line would overlap it.
    lineSkip = std::max(lineSkip, out.height);
    return out;
}

// Paints a coverage in a colour over BGRA pixels at (x, y), straight alpha.
void paintOver(PixelBuffer& dst, const Coverage& cov, int x, int y, Color color) {
    const float cr = std::clamp(color.r, 0.0f, 1.0f) * 255, cg = std::clamp(color.g, 0.0f, 1.0f) * 255,
                cb = std::clamp(color.b, 0.0f, 1.0f) * 255, ca = std::clamp(color.a, 0.0f, 1.0f);
    for (int j = 0; j < cov.height; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= dst.height()) continue;
        std::uint8_t* row = dst.row(ty);
        for (int i = 0; i < cov.width; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= dst.width()) continue;
            float sa = cov.alpha[static_cast<size_t>(j) * cov.width + i] / 255.0f * ca;
            // Besides saving work, this keeps oa above zero for the division in mix.
            if (sa <= 0) continue;
            std::uint8_t* p = row + tx * 4;
            float da = p[3] / 255.0f;
            float oa = sa + da * (1 - sa);
            auto mix = [&](float s, std::uint8_t d) {
                // The colours are weighted by their alphas and divided by the resulting one. White
                // at 0.6 over opaque black gives 255 * 0.6 / 1 = 153; over a clear pixel the
                // paint's colour comes out unchanged.
                return static_cast<std::uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa));
            };
            p[0] = mix(cb, p[0]);
            p[1] = mix(cg, p[1]);
            p[2] = mix(cr, p[2]);
            p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
    }
}

}  // namespace

Text::Text(Engine& engine, std::string text, TextStyle style)
    : Node(engine), text_(std::move(text)), style_(std::move(style)) {
    // Rendered at once, so the size and ink box are there before the first draw.
    render();
}

Text::~Text() = default;

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    render();
}

void Text::setColor(Color c) {
    // The colour is baked into the texture's pixels, so changing it means rendering again; tint
    // and alpha are applied in draw and do not.
    style_.color = c;
    render();
}

void Text::setSize(float size) {
    style_.size = size;
    render();
}

void Text::render() {
    const float ppu = engine_->renderer().pixelsPerUnit();
    // Stored before any return, so a render that yields no texture is not tried again by each draw
    // at the same scale.
    renderedScale_ = ppu;
    rendered_.reset();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(style_.size * ppu)));
    std::vector<FontFace>& chain = engine_->assets().fonts(style_.font, pixelSize);
    if (chain.empty()) {
        width_ = height_ = 0;
        ink_ = {};
        return;
    }

    // Lines, each set on its own, then stacked and aligned in one block.
    std::vector<Coverage> lines;
    std::vector<int> tops;
    int blockW = 0, blockH = 0;
    size_t start = 0;
    // Runs at least once: an empty text is one empty line, and a trailing newline adds an empty
    // line at the end.
    while (true) {
        size_t nl = text_.find('\n', start);
        std::string line = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        int skip = 0;
        lines.push_back(renderLine(line, chain, engine_->assets(), skip));
        tops.push_back(blockH);
        blockW = std::max(blockW, lines.back().width);
        // The last line adds its full height, the others their skip: two lines of height 24 and
        // skip 28 make a block of 52.
        blockH += nl == std::string::npos ? lines.back().height : skip;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    Coverage block;
    block.width = std::max(1, blockW);
    block.height = std::max(1, blockH);
    block.alpha.assign(static_cast<size_t>(block.width) * block.height, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        int free = block.width - lines[i].width;
        int x = style_.align == TextAlign::Left ? 0 : style_.align == TextAlign::Right ? free : free / 2;
        block.add(lines[i], x, tops[i]);
    }

    // Embossing: a light copy below right and a dark one above left of the text.
    // An outline: the letters grown all round, under them.
    const int e = style_.embossed ? std::max(1, static_cast<int>(std::lround(ppu))) : 0;
    const int o = style_.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(style_.outlineWidth * ppu))) : 0;
    // One margin serves both effects, the larger of the two, so neither is clipped at the
    // texture's edge.
    const int m = std::max(e, o);
    PixelBuffer out(block.width + 2 * m, block.height + 2 * m, 4);
    if (!out) return;
    std::memset(out.data(), 0, out.bytes());
    // Painted from the bottom up: outline, embossing, then the letters. The dilated block is
    // already o pixels larger on each side, so it starts at m - o to sit centred under the text.
    if (o > 0) paintOver(out, dilated(block, o), m - o, m - o, style_.outline);
    if (e > 0) {
        paintOver(out, block, m + e, m + e, {1, 1, 1, 0.6f});
        paintOver(out, block, m - e, m - e, {0, 0, 0, 0.6f});
    }
    paintOver(out, block, m, m, style_.color);
    // The size is that of the text alone, in units; the margin is kept apart in pad_, so turning
    // on an outline does not change the layout size.
    width_ = block.width / ppu;
    height_ = block.height / ppu;
    pad_ = m / ppu;
    ink_ = {0, 0, width_, height_};
    // Starts inside out, so the first inked pixel sets all four bounds; ix1 still at -1 means
    // there is no ink, and ink_ stays the whole box.
    int ix0 = block.width, iy0 = block.height, ix1 = -1, iy1 = -1;
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x)
            if (block.alpha[static_cast<size_t>(y) * block.width + x]) {
                ix0 = std::min(ix0, x);
                ix1 = std::max(ix1, x);
                iy0 = std::min(iy0, y);
                iy1 = std::max(iy1, y);
            }
    // The right and bottom bounds are the last inked pixels, so 1 is added to take them in:
    // columns 3 to 10 at 2 pixels a unit give 1.5 to 5.5.
    if (ix1 >= 0) ink_ = {ix0 / ppu, iy0 / ppu, (ix1 + 1) / ppu, (iy1 + 1) / ppu};
    rendered_ = std::make_shared<Texture>(std::move(out), "text");
}

void Text::draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) {
    float a = parentAlpha * alpha;
    if (!isVisible || a <= 0) return;
    if (std::fabs(rc.pixelsPerUnit() - renderedScale_) > 1e-4f) render();  // the window was resized
    // Tested after the possible render above, which may itself have left no texture.
    if (!rendered_) return;
    Affine m = parentTransform * localTransform();
    // The whole texture is drawn from -pad_, so the text's box starts at the node's origin and the
    // outline or embossing spills outside it.
    rc.drawTexture(*rendered_, 0, 0, static_cast<float>(rendered_->width()), static_cast<float>(rendered_->height()),
                   -pad_, -pad_, width_ + 2 * pad_, height_ + 2 * pad_, m, {tint.r, tint.g, tint.b, tint.a * a});
}

}  // namespace eng
