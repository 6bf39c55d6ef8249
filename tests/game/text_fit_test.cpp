// Every text of the title, its settings panel and the parents' section, in each
// of the seventeen languages, fits its place: the letters of no two texts of
// one group overlap, each stays inside its plate or by its button and 3 units
// inside the stage. Read from the driver's dump of each screen as the player
// sees it; a screen is one row of the table. The rate line reads over the sails
// as clearly as the section's other light texts over what lies behind them,
// measured in the drawn frame. The banner's words, drawn into its art, are read
// from the art's pixels.
#include "scenes/credits2/layout.hpp"
#include "scenes/shared/textfit.hpp"
#include "support/game_fixture.hpp"
#include "support/param_names.hpp"
#include "text/language.hpp"

#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/scene.hpp>

#include <eng/render.hpp>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scenes::stagebox;

// Every shown text keeps this far inside the stage's edges.
constexpr stagebox kStage{3, 3, 477, 317};

// One shown object of the driver's dump of the display tree: its name (the
// lines of a named group are "group/0", "group/1" ...), its words when it is a
// text, its unscaled size, its box on the stage and, for a text, its letters.
struct Shown {
    std::string name, words;
    bool text = false;
    float width = 0, height = 0;
    stagebox bounds;
    stagebox ink;
};

std::optional<stagebox> boxafter(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return std::nullopt;
    stagebox b;
    if (std::sscanf(line.c_str() + at + key.size() + 2, "%f,%f,%f,%f", &b.x0, &b.y0, &b.x1, &b.y1) != 4)
        return std::nullopt;
    return b;
}

// What the dump shows: every object drawn, with its box.
std::vector<Shown> dumped(eng::Engine& engine) {
    std::istringstream lines(engine.dumpTree());
    std::vector<Shown> out;
    struct Open {
        size_t indent;
        std::string name;
        int children = 0;
    };
    std::vector<Open> open;
    std::string line;
    while (std::getline(lines, line)) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) continue;
        while (!open.empty() && open.back().indent >= indent) open.pop_back();
        const std::string token = line.substr(indent, line.find(' ', indent) - indent);
        std::string name = token;
        if (name == "-" && !open.empty()) name = open.back().name + "/" + std::to_string(open.back().children);
        if (!open.empty()) ++open.back().children;
        open.push_back({indent, name});
        const std::optional<stagebox> bounds = boxafter(line, "bounds");
        if (!bounds) continue;  // not drawn, or a group
        Shown s;
        s.name = name;
        s.bounds = *bounds;
        const size_t type = indent + token.size() + 1;
        s.text = line.compare(type, 5, "Text ") == 0;
        if (s.text) {
            const size_t first = line.find('"', type), last = line.rfind("\" x=");
            if (first != std::string::npos && last != std::string::npos && last > first)
                s.words = line.substr(first + 1, last - first - 1);
            s.ink = boxafter(line, "ink").value_or(*bounds);
        }
        if (const size_t at = line.find(" size="); at != std::string::npos)
            std::sscanf(line.c_str() + at + 6, "%fx%f", &s.width, &s.height);
        out.push_back(s);
    }
    return out;
}

const Shown* shownnamed(const std::vector<Shown>& all, const std::string& name) {
    for (const Shown& s : all)
        if (s.name == name) return &s;
    return nullptr;
}

// A group of texts that show together, and the place they must keep: the box
// of the object named, or the stage itself.
struct TextGroup {
    const char* what;
    std::vector<std::string> texts;  // by name; "name/" takes every line of the group of that name
    std::string place;               // empty: the stage
    enum Keep {
        inside,  // inside the place's drawn box
        across,  // within its width, any height on the stage
        under,   // within its width, below its drawn box
    } keep = inside;
    bool unscaled = false;  // the place's unscaled width around its centre, as the hit test takes it
    // A part of the place: its art's units from the art's top-left corner.
    std::optional<stagebox> area = std::nullopt;
};

// One screen: the scene built on these settings, and what the player does
// before the dump is read.
struct Screen {
    const char* what;
    const char* scene;
    std::function<void(eng::Box&)> settings;
    std::function<void(testsupport::TestGame&)> play;
    std::vector<TextGroup> groups;
};

const std::vector<TextGroup> kTitleGroups = {
    {"count", {"countlabel", "pieceslabel"}, "piecespreview", TextGroup::across},
    {"background", {"backgroundlabel", "backhelpstate"}, "backhelppreview", TextGroup::across},
    {"outline", {"outlinelabel", "outlinestate"}, "outlinepreview", TextGroup::across},
    // Under the settings button, not over it.
    {"settings label", {"settingslabel/"}, "settingsbutton", TextGroup::under, true},
    {"save label", {"savelabel"}, "savearrow", TextGroup::across},
    {"parents' label", {"parentslabel"}, "parentscircle"},
    {"parents' hint", {"parentshint"}, ""},
    {"banner hint", {"adhint"}, ""},
    {"close hint", {"removehint"}, ""},
};

// A finger held on a point of the title once its handlers are attached, long
// enough for the gate's hint to show but not for the gate to open.
std::function<void(testsupport::TestGame&)> holding(float x, float y) {
    return [x, y](testsupport::TestGame& t) {
        t.advance(1000);
        t.engine().touch(eng::TouchPhase::Began, x, y);
        t.advance(600);
    };
}

// The settings button tapped: the panel in place of the strip.
void openpanel(testsupport::TestGame& t) {
    t.advance(400);
    t.engine().touch(eng::TouchPhase::Began, 35, 270);
    t.engine().touch(eng::TouchPhase::Ended, 35, 270);
    t.advance(1000);
}

void twentyfouroff(eng::Box& b) {
    b.set("backhelp", false);
    b.set("outline", false);
    b.set("numberofpieces", 24.0);
}

const std::vector<Screen> kScreens = {
    {"title", "title", {}, {}, kTitleGroups},
    {"title, parents' button held", "title", {}, holding(407, 278), kTitleGroups},
    {"title, banner held", "title", {}, holding(253, 275), kTitleGroups},
    {"title, banner's close button held", "title", {}, holding(74, 242), kTitleGroups},
    {"title without the banner", "title", [](eng::Box& b) { b.set("adsactive3", false); }, {}, kTitleGroups},
    {"settings panel", "title", {}, openpanel, kTitleGroups},
    // The states' other word and a two-digit count.
    {"settings panel, 24 pieces, both off", "title", twentyfouroff, openpanel, kTitleGroups},
    {"parents' section",
     "credits2",
     {},
     {},
     // The plate "morebanners.png" (345 x 81): the more-apps text on its pill,
     // 12 in from the plate's ends; the more-art text on the ribbon's front
     // panel, 24 in from them.
     {{"more apps", {"moretamsel"}, "morebanner", TextGroup::inside, false, stagebox{12, 3, 333, 36}},
      {"more art", {"textObject3"}, "morebanner", TextGroup::inside, false, stagebox{24, 41, 321, 76}},
      {"rate", {"ratebutton"}, ""},
      {"web", {"webbutton"}, ""},
      {"credits", {"producedline", "illustratedline", "fullcreditsline"}, ""}}},
};

std::vector<const Shown*> textsnamed(const std::vector<Shown>& all, const std::string& name) {
    std::vector<const Shown*> out;
    const bool lines = !name.empty() && name.back() == '/';
    for (const Shown& s : all)
        if (s.text && (lines ? s.name.starts_with(name) : s.name == name)) out.push_back(&s);
    return out;
}

std::optional<stagebox> placeof(const std::vector<Shown>& all, const TextGroup& g) {
    if (g.place.empty()) return kStage;
    const Shown* place = shownnamed(all, g.place);
    if (!place) return std::nullopt;
    stagebox b = place->bounds;
    if (g.area && place->width > 0 && place->height > 0) {
        const float fx = b.width() / place->width, fy = (b.y1 - b.y0) / place->height;
        b = {b.x0 + g.area->x0 * fx, b.y0 + g.area->y0 * fy, b.x0 + g.area->x1 * fx, b.y0 + g.area->y1 * fy};
    }
    if (g.unscaled) {
        const float cx = (b.x0 + b.x1) / 2;
        b.x0 = cx - place->width / 2;
        b.x1 = cx + place->width / 2;
    }
    switch (g.keep) {
        case TextGroup::inside: break;
        case TextGroup::across: b.y0 = kStage.y0, b.y1 = kStage.y1; break;
        case TextGroup::under: b.y0 = b.y1, b.y1 = kStage.y1; break;
    }
    return b;
}

std::string show(const stagebox& b) {
    return "(" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ")-(" + std::to_string(b.x1) + ", " +
           std::to_string(b.y1) + ")";
}

class TextFit : public ::testing::TestWithParam<std::string_view> {};

// Read from the dump of each screen: every shown text keeps 3 units inside the
// stage, and the texts of each group keep clear of each other and inside their
// place.
TEST_P(TextFit, EveryShownTextKeepsInsideItsPlaceAndClearOfTheOthers) {
    const std::string language(GetParam());
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.what);
        testsupport::TestGame t(testsupport::GameSetup().withLocale(language).withStore("google"));
        t.launch();
        if (screen.settings) screen.settings(t.settings());
        t.settings().save();
        t.advanceTo(testsupport::TestGame::titleShownAt);
        // Every visit builds afresh: the scene is built again on these settings.
        ASSERT_TRUE(t.engine().scenes().gotoScene(screen.scene, "crossfade", 0));
        ASSERT_EQ(t.ctx().language, language);
        if (screen.play) screen.play(t);
        const std::vector<Shown> all = dumped(t.engine());
        ASSERT_NE(shownnamed(all, screen.scene == std::string("title") ? "titlepage" : "morebanner"), nullptr);
        for (const Shown& s : all) {
            if (!s.text) continue;
            EXPECT_TRUE(s.ink.within(kStage)) << "\"" << s.words << "\" " << show(s.ink) << " leaves the stage's "
                                              << show(kStage);
        }
        for (const TextGroup& g : screen.groups) {
            SCOPED_TRACE(g.what);
            std::vector<const Shown*> texts;
            for (const std::string& name : g.texts)
                for (const Shown* text : textsnamed(all, name)) texts.push_back(text);
            if (texts.empty()) continue;  // not shown on this screen or in this language (an image instead)
            const std::optional<stagebox> place = placeof(all, g);
            ASSERT_TRUE(place) << g.place << " is not shown";
            for (size_t i = 0; i < texts.size(); ++i) {
                const stagebox& ink = texts[i]->ink;
                EXPECT_TRUE(ink.within(*place)) << "\"" << texts[i]->words << "\" " << show(ink)
                                                << " leaves its place " << show(*place);
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(ink.overlaps(texts[j]->ink))
                        << "\"" << texts[i]->words << "\" " << show(ink) << " runs into \"" << texts[j]->words
                        << "\" " << show(texts[j]->ink);
            }
        }
    }
}

// Each row named by its language code ("zh_hyphen_Hans").
std::string languageName(const ::testing::TestParamInfo<std::string_view>& info) {
    return testsupport::textName(info.param);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFit, ::testing::ValuesIn(text::languageCodes), languageName);

// ---- the rate line over the sails ----

// The frame as drawn now, red, green and blue per device pixel.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Frame drawn(eng::Engine& engine) {
    engine.render();
    Frame f;
    SDL_Surface* s = engine.renderer().frameSurface();
    if (!s) return f;
    f.width = s->w;
    f.height = s->h;
    f.rgb.resize(static_cast<size_t>(f.width) * f.height * 3);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const Uint32 p = static_cast<const Uint32*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x];
            std::uint8_t* o = &f.rgb[(static_cast<size_t>(y) * f.width + x) * 3];
            o[0] = static_cast<std::uint8_t>(p >> 16);
            o[1] = static_cast<std::uint8_t>(p >> 8);
            o[2] = static_cast<std::uint8_t>(p);
        }
    return f;
}

// Relative luminance of a colour of 0..255 channels.
double luminance(double r, double g, double b) {
    auto linear = [](double c) {
        c /= 255;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// How clearly a light text reads: the contrast between its letters' colour and
// what the frame shows in a ring 1.5 units wide round its letters, whatever
// lies there (its own outline, a plate, the picture behind). Its letters are
// the pixels that hiding the text changes and that show the text's colour.
double readability(eng::Engine& engine, eng::Text& text) {
    const Frame with = drawn(engine);
    text.isVisible = false;
    const Frame without = drawn(engine);
    text.isVisible = true;
    const float ppu = engine.renderer().pixelsPerUnit();
    const eng::Affine toDevice = engine.renderer().stageToDevice();
    const stagebox ink = scenes::inkof(text);
    const eng::Point p0 = toDevice.apply({ink.x0, ink.y0}), p1 = toDevice.apply({ink.x1, ink.y1});
    const int ring = static_cast<int>(std::lround(1.5f * ppu));
    const int x0 = std::max(0, static_cast<int>(p0.x) - ring), y0 = std::max(0, static_cast<int>(p0.y) - ring);
    const int x1 = std::min(with.width, static_cast<int>(p1.x) + ring + 1);
    const int y1 = std::min(with.height, static_cast<int>(p1.y) + ring + 1);
    const eng::Color fill = text.style().color;
    const double fr = fill.r * 255, fg = fill.g * 255, fb = fill.b * 255;
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return 0;
    std::vector<char> letter(static_cast<size_t>(w) * h, 0), near(static_cast<size_t>(w) * h, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t *a = with.at(x, y), *b = without.at(x, y);
            const int changed = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            const bool own = std::abs(a[0] - fr) < 40 && std::abs(a[1] - fg) < 40 && std::abs(a[2] - fb) < 40;
            if (changed > 30 && own) letter[static_cast<size_t>(y - y0) * w + (x - x0)] = 1;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!letter[static_cast<size_t>(y) * w + x]) continue;
            for (int dy = -ring; dy <= ring; ++dy)
                for (int dx = -ring; dx <= ring; ++dx)
                    if (dx * dx + dy * dy <= ring * ring && x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h)
                        near[static_cast<size_t>(y + dy) * w + x + dx] = 1;
        }
    double sum = 0;
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (!near[i] || letter[i]) continue;
            const std::uint8_t* c = with.at(x0 + x, y0 + y);
            sum += luminance(c[0], c[1], c[2]);
            ++count;
        }
    if (count == 0) return 0;
    return (luminance(fr, fg, fb) + 0.05) / (sum / count + 0.05);
}

class RateLine : public ::testing::TestWithParam<std::string_view> {};

// Wherever the rate line is a text, it reads over the ship's sails at least as
// clearly as the section's other light texts read over the ribbon and the sea.
TEST_P(RateLine, ReadsAsClearlyAsTheSectionsOtherLightTexts) {
    const std::string language(GetParam());
    testsupport::TestGame t(testsupport::GameSetup().withLocale(language).withStore("google"));
    t.launchToTitle();
    ASSERT_TRUE(t.engine().scenes().gotoScene("credits2", "crossfade", 0));
    t.engine().waitForDecodes();
    auto* rate = dynamic_cast<eng::Text*>(t.find("ratebutton"));
    ASSERT_NE(rate, nullptr);
    double faintest = 1e9;
    std::string which;
    for (const char* name : {"textObject3", "webbutton", "producedline", "illustratedline", "fullcreditsline"}) {
        auto* text = dynamic_cast<eng::Text*>(t.find(name));
        ASSERT_NE(text, nullptr) << name;
        const double r = readability(t.engine(), *text);
        if (r < faintest) {
            faintest = r;
            which = name;
        }
    }
    const double own = readability(t.engine(), *rate);
    EXPECT_GE(own, faintest) << "the rate line reads at " << own << ", " << which << " at " << faintest;
}

// Every language but those whose rate button is a picture.
std::vector<std::string_view> ratetextlanguages() {
    std::vector<std::string_view> out;
    for (std::string_view code : text::languageCodes)
        if (!credits2::rateisimage(code)) out.push_back(code);
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, RateLine, ::testing::ValuesIn(ratetextlanguages()), languageName);

// Where the letters of a picture are drawn on the stage: its opaque pixels.
stagebox opaqueof(eng::Image& image) {
    const eng::PixelBuffer* pixels = image.texture() ? image.texture()->pixels() : nullptr;
    if (!pixels || pixels->channels() != 4) return {};
    int x0 = pixels->width(), y0 = pixels->height(), x1 = -1, y1 = -1;
    for (int y = 0; y < pixels->height(); ++y)
        for (int x = 0; x < pixels->width(); ++x)
            if (pixels->row(y)[x * 4 + 3] > 16) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    const stagebox box = scenes::boxof(image);
    const float fx = box.width() / static_cast<float>(pixels->width());
    const float fy = (box.y1 - box.y0) / static_cast<float>(pixels->height());
    return {box.x0 + x0 * fx, box.y0 + y0 * fy, box.x0 + x1 * fx, box.y0 + y1 * fy};
}

class BannerArt : public ::testing::TestWithParam<std::string_view> {};

// The banner's title and slogan are drawn into its text art: both stay inside
// the plate's gold frame and clear of the banner's picture, in the art of the
// title ("ad1") and of its earlier version's first launches ("ad3").
TEST_P(BannerArt, TheBannersWordsStayInsideItsFrameAndClearOfItsPicture) {
    const std::string language(GetParam());
    for (const char* scene : {"title", "titlesounds"}) {
        SCOPED_TRACE(scene);
        testsupport::TestGame t(testsupport::GameSetup().withLocale(language).withStore("google"));
        t.launchToTitle();
        ASSERT_TRUE(t.engine().scenes().gotoScene(scene, "crossfade", 0));
        auto* art = dynamic_cast<eng::Image*>(t.find("bannertext"));
        eng::Node* plate = t.find("bannerplate");
        eng::Node* picture = t.find("bannerpicture");
        ASSERT_TRUE(art && plate && picture);
        // The plain banner's frame: a line 2.4 wide along a rounded box 8 in
        // from the edges of its 270 x 75 art.
        const stagebox p = scenes::boxof(*plate);
        const float sx = p.width() / 270, sy = (p.y1 - p.y0) / 75;
        const stagebox frame{p.x0 + 9.2f * sx, p.y0 + 9.2f * sy, p.x0 + 258.8f * sx, p.y0 + 61.8f * sy};
        const stagebox words = opaqueof(*art);
        EXPECT_TRUE(words.within(frame)) << show(words) << " leaves the frame " << show(frame);
        EXPECT_LE(words.x1, scenes::boxof(*picture).x0) << show(words) << " runs under the picture";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, BannerArt, ::testing::ValuesIn(text::languageCodes), languageName);

}  // namespace
