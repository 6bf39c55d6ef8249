// Every text of the title, its settings panel and the parents' section, in each
// of the seventeen languages, fits its place: the letters of no two texts of
// one group overlap, and each stays inside its plate or button. Read from the
// display tree as the game builds it; a scene is one row of the table. The
// banner's words, drawn into its art, are read from the art's pixels.
#include "scenes/shared/textfit.hpp"
#include "support/game_fixture.hpp"
#include "support/param_names.hpp"
#include "text/language.hpp"

#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/scene.hpp>

#include <eng/render.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using scenes::stagebox;

constexpr stagebox kStage{0, 0, 480, 320};

// A group of texts that show together, and the place they must keep: the box
// of the object named (its drawn box, or its width only, any height on the
// stage), or the stage itself.
struct TextGroup {
    const char* what;
    std::vector<std::string> texts;  // by name; "name/" takes every text in the group of that name
    std::string place;               // empty: the stage
    bool widthonly = false;
    bool unscaled = false;  // the place's unscaled size around its centre, as the hit test takes it
};

// One scene: how to reach it from the title, the settings it is built on, and its groups.
struct SceneRow {
    const char* scene;
    std::function<void(eng::Box&)> settings;
    std::vector<TextGroup> groups;
};

const std::vector<TextGroup> kTitleGroups = {
    {"count", {"countlabel", "pieceslabel"}, "piecespreview", true},
    {"background", {"backgroundlabel", "backhelpstate"}, "backhelppreview", true},
    {"outline", {"outlinelabel", "outlinestate"}, "outlinepreview", true},
    {"settings label", {"settingslabel/"}, "settingsbutton", true, true},
    {"save label", {"savelabel"}, "savearrow", true},
    {"parents' label", {"parentslabel"}, "parentscircle"},
    {"parents' hint", {"parentshint"}, ""},
    {"banner hint", {"adhint"}, ""},
    {"close hint", {"removehint"}, ""},
};

const std::vector<SceneRow> kScenes = {
    {"title", {}, kTitleGroups},
    // The states' other word and a two-digit count.
    {"title",
     [](eng::Box& b) {
         b.set("backhelp", false);
         b.set("outline", false);
         b.set("numberofpieces", 24.0);
     },
     kTitleGroups},
    {"credits2",
     {},
     {{"more apps", {"moretamsel"}, "morebanner", true},
      {"more art", {"textObject3"}, "morebanner", true},
      {"rate", {"ratebutton"}, ""},
      {"web", {"webbutton"}, ""},
      {"credits", {"producedline", "illustratedline", "fullcreditsline"}, ""}}},
};

std::vector<eng::Text*> textsnamed(testsupport::TestGame& t, const std::string& name) {
    std::vector<eng::Text*> out;
    if (!name.empty() && name.back() == '/') {
        if (auto* g = dynamic_cast<eng::Group*>(t.find(name.substr(0, name.size() - 1))))
            for (size_t i = 0; i < g->numChildren(); ++i)
                if (auto* text = dynamic_cast<eng::Text*>(g->child(i))) out.push_back(text);
    } else if (auto* text = dynamic_cast<eng::Text*>(t.find(name))) {
        out.push_back(text);
    }
    return out;
}

stagebox placeof(testsupport::TestGame& t, const TextGroup& g) {
    if (g.place.empty()) return kStage;
    eng::Node* node = t.find(g.place);
    if (!node) return {};
    stagebox b = scenes::boxof(*node);
    if (g.unscaled) {
        const float cx = (b.x0 + b.x1) / 2, w = node->contentWidth();
        b.x0 = cx - w / 2;
        b.x1 = cx + w / 2;
    }
    if (g.widthonly) {
        b.y0 = kStage.y0;
        b.y1 = kStage.y1;
    }
    return b;
}

std::string show(const stagebox& b) {
    return "(" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ")-(" + std::to_string(b.x1) + ", " +
           std::to_string(b.y1) + ")";
}

class TextFit : public ::testing::TestWithParam<std::string_view> {};

TEST_P(TextFit, EveryTextOfEachGroupKeepsClearOfTheOthersAndInsideItsPlace) {
    const std::string language(GetParam());
    for (const SceneRow& row : kScenes) {
        SCOPED_TRACE(row.scene);
        testsupport::TestGame t(testsupport::GameSetup().withLocale(language).withStore("google"));
        t.launch();
        if (row.settings) row.settings(t.settings());
        t.settings().save();
        t.advanceTo(testsupport::TestGame::titleShownAt);
        // Every visit builds afresh: the scene is built again on these settings.
        ASSERT_TRUE(t.engine().scenes().gotoScene(row.scene, "crossfade", 0));
        ASSERT_EQ(t.ctx().language, language);
        for (const TextGroup& g : row.groups) {
            SCOPED_TRACE(g.what);
            std::vector<eng::Text*> texts;
            for (const std::string& name : g.texts)
                for (eng::Text* text : textsnamed(t, name)) texts.push_back(text);
            if (texts.empty()) continue;  // not shown in this language or store (an image instead)
            const stagebox place = placeof(t, g);
            for (size_t i = 0; i < texts.size(); ++i) {
                const stagebox ink = scenes::inkof(*texts[i]);
                EXPECT_TRUE(ink.within(place)) << "\"" << texts[i]->text() << "\" " << show(ink)
                                               << " leaves its place " << show(place);
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(ink.overlaps(scenes::inkof(*texts[j])))
                        << "\"" << texts[i]->text() << "\" " << show(ink) << " runs into \"" << texts[j]->text()
                        << "\" " << show(scenes::inkof(*texts[j]));
            }
        }
    }
}

// Each row named by its language code ("zh_hyphen_Hans").
std::string languageName(const ::testing::TestParamInfo<std::string_view>& info) {
    return testsupport::textName(info.param);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFit, ::testing::ValuesIn(text::languageCodes), languageName);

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
