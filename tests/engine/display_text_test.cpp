// Text: every language the game shows gets real glyphs, Arabic is shaped, text is
// set at device resolution, embossed or outlined and aligned.
#include "display_test_support.hpp"

#include <SDL_ttf.h>

#include <cmath>

using namespace displaytest;

namespace {

// One text to check and its language tag, which serves only to label a failed expectation.
struct Sample {
    const char* language;
    const char* text;
};

// The texts must be UTF-8, since codePoints() decodes them byte by byte. The Arabic one also holds
// Latin letters, so a single text needs glyphs of both scripts.
const Sample kSamples[] = {
    {"en", "Puzzle Settings"},       {"fr", "Réglages du puzzle"},   {"it", "Impostazioni più"},
    {"de", "Einstellungen für Größe"}, {"es", "Configuración ñ"},     {"pt", "Configurações"},
    {"zh-Hans", "拼图设置"},          {"zh-Hant", "拼圖設定"},        {"ja", "パズルの設定をする"},
    {"ko", "퍼즐 설정"},              {"sv", "Inställningar"},        {"da", "Indstillinger æ ø"},
    {"nl", "Instellingen"},           {"nb", "Innstillinger å"},      {"fi", "Asetukset ä ö"},
    {"ru", "Настройки пазла"},        {"ar", "هل تستمتع بلعبة Saltwillow؟"},
};

// Decodes well-formed UTF-8; the lead byte alone decides how many bytes are read.
std::vector<char32_t> codePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The lead byte gives its low bits and each following byte adds six more. For "é", bytes
        // C3 A9: C3 & 1F is 3, shifted by six it is C0, and with 29 from the second byte it makes
        // U+00E9.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Inked columns of the frame between rows y0 and y1 (exclusive).
std::pair<int, int> inkedColumns(DisplayHost& host, int x0, int x1, int y0, int y1) {
    // Starts as an empty range, so a scan without ink returns lo > hi. Otherwise both ends are
    // inked columns, hi included.
    int lo = x1, hi = x0 - 1;
    // Reads the frame last rendered, so callers must render after placing their text. The red
    // threshold suits white text on black.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (host.pixelOfLastFrame(x, y).r > 128) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

}  // namespace

TEST(DisplayText, EveryLanguageGetsRealGlyphs) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    for (const char* family : {"PrintBold", "CoolveticaRg-Regular", "system"}) {
        const std::vector<eng::FontFace>& chain = e.assets().fonts(family, 16);
        ASSERT_FALSE(chain.empty()) << family;
        for (const Sample& s : kSamples) {
            for (char32_t cp : codePoints(s.text)) {
                if (cp == ' ') continue;
                bool provided = std::any_of(chain.begin(), chain.end(),
                                            [cp](const eng::FontFace& f) { return TTF_GlyphIsProvided32(f.probe, cp); });
                EXPECT_TRUE(provided) << family << " " << s.language << " U+" << std::hex << static_cast<unsigned>(cp);
            }
            eng::TextStyle style;
            style.font = family;
            style.size = 16;
            style.color = {1, 1, 1, 1};
            eng::Text* t = e.newText(nullptr, s.text, style);
            EXPECT_GT(t->contentWidth(), 20) << s.language;
            EXPECT_GT(t->contentHeight(), 10) << s.language;
            // It shows: some of its box is inked.
            t->anchorX = t->anchorY = 0;
            t->x = 10;
            t->y = 10;
            host.pixel(0, 0);
            auto [lo, hi] = inkedColumns(host, 10, 10 + static_cast<int>(t->contentWidth()), 10,
                                         10 + static_cast<int>(t->contentHeight()));
            EXPECT_GT(hi - lo, t->contentWidth() / 2) << s.language;
            t->removeSelf();
        }
    }
}

// Each face at each size holds memory: a text opens at its size only the
// fallback faces whose letters it uses, and the same text looks the same either way.
TEST(DisplayText, FallbackFacesOpenOnlyForTheLettersThatNeedThem) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    eng::TextStyle style;
    style.font = "PrintBold";
    style.size = 23;  // a size no other text here uses
    const int pixelSize = static_cast<int>(std::lround(style.size * e.renderer().pixelsPerUnit()));
    std::vector<eng::FontFace>& chain = e.assets().fonts(style.font, pixelSize);
    ASSERT_GT(chain.size(), 1u);
    auto opened = [&] {
        std::vector<std::string> files;
        for (size_t i = 1; i < chain.size(); ++i)
            if (chain[i].font) files.push_back(chain[i].file);
        return files;
    };
    ASSERT_NE(chain.front().font, nullptr);

    e.newText(nullptr, "Puzzle Settings", style);
    EXPECT_TRUE(opened().empty()) << "a Latin text opened " << opened().front();

    eng::Text* japanese = e.newText(nullptr, "パズルの設定", style);
    EXPECT_GT(japanese->contentWidth(), 40);
    const std::vector<std::string> files = opened();
    ASSERT_EQ(files.size(), 1u);
    const auto& used = *std::find_if(chain.begin(), chain.end(), [&](const eng::FontFace& f) { return f.file == files[0]; });
    for (char32_t cp : codePoints("パズルの設定")) EXPECT_TRUE(TTF_GlyphIsProvided32(used.font, cp));
}

TEST(DisplayText, ArabicIsShapedIntoJoinedLetters) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    eng::TextStyle style;
    style.size = 24;
    float one = e.newText(nullptr, "ب", style)->contentWidth();
    float three = e.newText(nullptr, "ببب", style)->contentWidth();
    // Joined (initial, medial, final) forms are much narrower than three isolated letters.
    EXPECT_LT(three, 3 * one * 0.8f) << one << " " << three;
}

TEST(DisplayText, TextIsSetAtDeviceResolution) {
    // The same 480 x 320 units at one and at two device pixels per unit.
    DisplayHost low(480, 320), high(960, 640);
    eng::TextStyle style;
    style.size = 20;
    eng::Text* a = low.engine().newText(nullptr, "Hello there", style);
    eng::Text* b = high.engine().newText(nullptr, "Hello there", style);
    // The content width is in units and should hardly depend on the density, while the rendered
    // width below is in device pixels and should double.
    EXPECT_NEAR(b->contentWidth(), a->contentWidth(), a->contentWidth() * 0.1f);
    ASSERT_TRUE(a->rendered() && b->rendered());
    EXPECT_NEAR(b->rendered()->width(), 2 * a->rendered()->width(), a->rendered()->width() * 0.15f);

    // After a resize the text is set again for the new density when drawn.
    low.engine().resize(1440, 960);
    low.engine().render();
    // Now a has three pixels per unit and b still two: if b is 200 pixels wide, a should be 300,
    // give or take 30.
    EXPECT_NEAR(a->rendered()->width(), 3 * b->rendered()->width() / 2.0f, b->rendered()->width() * 0.15f);
}

TEST(DisplayText, EmbossingAddsLayersAroundTheSameBox) {
    DisplayHost host(960, 640);
    eng::Engine& e = host.engine();
    eng::TextStyle style;
    style.size = 20;
    eng::Text* plain = e.newText(nullptr, "Parents", style);
    // Switched on after the plain text is made, so the two differ in nothing else.
    style.embossed = true;
    eng::Text* embossed = e.newText(nullptr, "Parents", style);
    EXPECT_FLOAT_EQ(embossed->contentWidth(), plain->contentWidth());
    EXPECT_EQ(embossed->rendered()->width(), plain->rendered()->width() + 4);  // 1 unit each side at 2 px
}

// An outline lies round the letters in its own colour, as wide as asked, and
// leaves the box and the letters' place as they were: inside a letter's stroke
// the text's colour, just outside it the outline's, further out nothing.
TEST(DisplayText, AnOutlineRingsTheLettersAndKeepsTheBox) {
    DisplayHost host(960, 640);
    eng::Engine& e = host.engine();
    eng::TextStyle style;
    style.size = 40;
    style.color = {1, 1, 1, 1};
    eng::Text* plain = e.newText(nullptr, "I", style);
    style.outline = {0.5f, 0, 0, 1};
    style.outlineWidth = 2;  // 4 px at 2 px a unit
    eng::Text* ringed = e.newText(nullptr, "I", style);
    EXPECT_FLOAT_EQ(ringed->contentWidth(), plain->contentWidth());
    EXPECT_FLOAT_EQ(ringed->contentHeight(), plain->contentHeight());
    EXPECT_FLOAT_EQ(ringed->inkBounds().x0, plain->inkBounds().x0);
    EXPECT_FLOAT_EQ(ringed->inkBounds().y1, plain->inkBounds().y1);
    const eng::PixelBuffer* px = ringed->rendered()->pixels();
    ASSERT_EQ(px->width(), plain->rendered()->width() + 8);
    // Along the middle row of the "I": the stroke, then 4 px of outline each side.
    const eng::Bounds ink = ringed->inkBounds();
    const int y = static_cast<int>((ink.y0 + ink.y1) / 2 * 2) + 4;
    const int left = static_cast<int>(ink.x0 * 2) + 4, right = static_cast<int>(ink.x1 * 2) + 4;
    auto at = [&](int x) { return px->row(y) + x * 4; };  // B, G, R, A
    const int mid = (left + right) / 2;
    EXPECT_EQ(at(mid)[2], 255);
    EXPECT_EQ(at(mid)[1], 255) << "the letter's own colour inside its stroke";
    for (int x : {left - 2, right + 1}) {
        EXPECT_GT(at(x)[3], 200) << x;
        EXPECT_NEAR(at(x)[2], 128, 2) << "the outline's colour just outside the stroke, at " << x;
        EXPECT_EQ(at(x)[1], 0) << x;
    }
    EXPECT_EQ(at(left - 6)[3], 0) << "nothing beyond the outline";
    EXPECT_EQ(at(right + 5)[3], 0);
}

// The letters lie inside the box, which keeps the font's room above and below
// them: low letters sit lower than high ones, and a taller script's letters
// reach further than Latin ones.
TEST(DisplayText, TheInkIsWhereTheLettersAreInsideTheBox) {
    DisplayHost host(960, 640);
    eng::Engine& e = host.engine();
    eng::TextStyle style;
    style.size = 20;
    // These letters have neither ascenders nor descenders, which makes them the measure for the
    // other two texts.
    eng::Text* low = e.newText(nullptr, "ace", style);
    eng::Text* high = e.newText(nullptr, "Hk", style);
    eng::Text* deep = e.newText(nullptr, "gy", style);
    for (eng::Text* t : {low, high, deep}) {
        SCOPED_TRACE(t->text());
        // The ink is measured in units from the box's top-left corner, with y growing downwards,
        // so a smaller y0 means a higher start.
        const eng::Bounds ink = t->inkBounds();
        EXPECT_GE(ink.x0, 0);
        EXPECT_GE(ink.y0, 0);
        EXPECT_LE(ink.x1, t->contentWidth());
        EXPECT_LE(ink.y1, t->contentHeight());
        EXPECT_LT(ink.y1 - ink.y0, t->contentHeight()) << "the font's room is not ink";
        EXPECT_GT(ink.x1 - ink.x0, 0);
    }
    EXPECT_LT(high->inkBounds().y0, low->inkBounds().y0) << "capitals start higher";
    EXPECT_GT(deep->inkBounds().y1, low->inkBounds().y1) << "descenders end lower";
    eng::Text* none = e.newText(nullptr, "", style);
    EXPECT_LE(none->inkBounds().x1, none->contentWidth());
}

TEST(DisplayText, LinesAreAlignedInTheirBlock) {
    for (auto [align, where] : {std::pair{eng::TextAlign::Left, -1}, std::pair{eng::TextAlign::Center, 0},
                                std::pair{eng::TextAlign::Right, 1}}) {
        // A new host for each alignment keeps the earlier text out of the scan.
        DisplayHost host;
        eng::TextStyle style;
        style.size = 20;
        style.color = {1, 1, 1, 1};
        style.align = align;
        // The wide second line sets the block's width, which leaves the narrow first line room to
        // move.
        eng::Text* t = host.engine().newText(nullptr, "i\nWWWWWWWW", style);
        t->anchorX = t->anchorY = 0;
        t->x = 20;
        t->y = 20;
        host.pixel(0, 0);
        const int w = static_cast<int>(t->contentWidth()), h = static_cast<int>(t->contentHeight());
        // A third of the height keeps the scan clear of the second line, whose ink would span the
        // whole block.
        auto [lo, hi] = inkedColumns(host, 20, 20 + w, 20, 20 + h / 3);  // the short first line
        // Stops here if no ink was found, as the middle of an empty range would mean nothing.
        ASSERT_LE(lo, hi);
        // Counted from the block's left edge at x = 20. In a block 160 wide, ink from 98 to 101
        // has its middle at 79.5: centred, as that allows 60 to 100, whereas left needs less than
        // 40 and right more than 120.
        float middle = (lo + hi) / 2.0f - 20;
        if (where < 0) {
            EXPECT_LT(middle, w / 4.0f);
        } else if (where == 0) {
            EXPECT_NEAR(middle, w / 2.0f, w / 8.0f);
        } else {
            EXPECT_GT(middle, 3 * w / 4.0f);
        }
    }
}
