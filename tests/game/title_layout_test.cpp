// The title's layout: where the buttons and labels stand by banner, store and
// language, which texts come from the translation table, the build order of
// the scene group and its re-layering every frame, the ship's drift and bob.
#include "title_fixture.hpp"

#include "game/game.hpp"
#include "scenes/shared/textfit.hpp"
#include "scenes/title/layout.hpp"
#include "support/game_fixture.hpp"

#include <eng/render.hpp>
#include <eng/testalerts.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using titletest::TitleGame;
using titletest::TitleSetup;

std::string tr(const std::string& english, const std::string& language) {
    return text::translate(text::translations(), english, language);
}

struct LayoutCase {
    const char* language;
    const char* store;
    bool adsactive;
    // Expected.
    bool parentsshown;
    float parentsx;     // the circle's x (y is 278)
    float settingsx;    // the settings button's x (y is 270)
    float savex;        // the Save arrow's, the settings label's and the "Save" label's x
    float labelsize;    // the parents' label's font size (0: the English image)
    float hintx;        // the parents' hint's x
    float settingslabely;
    float linesize;     // the settings label's lines
    float savesize;
    bool bannerfades;   // the banner fades in
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.language << "/" << c.store << (c.adsactive ? "/banner" : "/nobanner");
}

class TitleLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TitleLayout, ButtonsLabelsAndBannerStandByLanguageStoreAndBanner) {
    const LayoutCase& c = GetParam();
    TitleSetup setup;
    setup.language = c.language;
    setup.store = c.store;
    setup.settings = [&c](eng::Box& b) { b.set("adsactive3", c.adsactive); };
    TitleGame g(setup);
    title::testaccess s = g.state();

    EXPECT_EQ(s.parentscircle->isVisible, c.parentsshown);
    EXPECT_EQ(s.parentslabel->isVisible, c.parentsshown);
    EXPECT_FLOAT_EQ(s.parentscircle->x, c.parentsx);
    EXPECT_FLOAT_EQ(s.parentscircle->y, 278);
    EXPECT_FLOAT_EQ(s.parentscircle->xScale, 1.1f);
    EXPECT_FLOAT_EQ(s.parentslabel->x, c.parentsx);
    EXPECT_FLOAT_EQ(s.parentslabel->xScale, 0.9f);
    if (c.labelsize == 0) {
        auto* label = dynamic_cast<eng::Image*>(s.parentslabel);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->texture()->path().find("parents-button-en"), label->texture()->path().rfind('/') + 1);
        EXPECT_FLOAT_EQ(label->y, 278);
    } else {
        auto* label = dynamic_cast<eng::Text*>(s.parentslabel);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), tr("Parents", c.language));
        EXPECT_FLOAT_EQ(label->style().size, c.labelsize);
        EXPECT_EQ(label->style().font, "CoolveticaRg-Regular");
        EXPECT_FLOAT_EQ(label->y, 278 - 7 + 5);
    }
    EXPECT_FLOAT_EQ(s.parentshint->x, c.hintx);
    EXPECT_FLOAT_EQ(s.parentshint->y, 278 - 42);
    EXPECT_EQ(s.parentshint->text(), tr("Hold for 3 seconds", c.language));

    EXPECT_FLOAT_EQ(s.settingsbutton->x, c.settingsx);
    EXPECT_FLOAT_EQ(s.settingsbutton->y, 270);
    EXPECT_FLOAT_EQ(s.savearrow->x, c.savex);
    EXPECT_FLOAT_EQ(s.savearrow->y, 269);
    EXPECT_FLOAT_EQ(s.settingslabel->x, c.savex);
    ASSERT_EQ(s.settingslabel->numChildren(), 2u);
    const std::string lines[2] = {tr("Puzzle", c.language), tr("Settings", c.language)};
    // A copy of a text as the language sets it, at (x, y) on the stage.
    auto copyof = [&g](const eng::Text& text, const std::string& words, float size, float x, float y) {
        eng::TextStyle style = text.style();
        style.size = size;
        auto copy = std::make_unique<eng::Text>(g.engine(), words, style);
        copy->x = x;
        copy->y = y;
        return copy;
    };
    // The lines at the language's size, or smaller where they would not fit
    // within the settings button's width or would reach into each other there
    // (the text-fit walk checks that they then fit); one size for both.
    const float half = s.settingsbutton->contentWidth() / 2;
    const auto top = copyof(*static_cast<eng::Text*>(s.settingslabel->child(0)), lines[0], c.linesize,
                           s.settingslabel->x, s.settingslabel->y - 12);
    const auto bottom = copyof(*static_cast<eng::Text*>(s.settingslabel->child(1)), lines[1], c.linesize,
                              s.settingslabel->x, s.settingslabel->y);
    const scenes::stagebox under{s.settingsbutton->x - half, 0, s.settingsbutton->x + half, 320};
    const bool linesfit = scenes::boxof(*top).within(under) && scenes::boxof(*bottom).within(under) &&
                          scenes::inkof(*top).y1 + 0.5f <= scenes::inkof(*bottom).y0;
    const float linesize = static_cast<eng::Text*>(s.settingslabel->child(0))->style().size;
    // The label at the language's place under the button, or lower by the least
    // that brings its first line's letters below the button.
    const auto first = copyof(*static_cast<eng::Text*>(s.settingslabel->child(0)), lines[0], linesize, c.savex,
                              c.settingslabely - 12);
    const float over = scenes::boxof(*s.settingsbutton).y1 - scenes::inkof(*first).y0;
    EXPECT_NEAR(s.settingslabel->y, c.settingslabely + std::max(0.f, over), 1e-3);
    for (size_t i = 0; i < 2; ++i) {
        auto* line = static_cast<eng::Text*>(s.settingslabel->child(i));
        EXPECT_EQ(line->text(), lines[i]);
        EXPECT_FLOAT_EQ(line->y, i == 0 ? -12.f : 0.f) << "the lines keep their places";
        EXPECT_FLOAT_EQ(line->style().size, linesize);
        EXPECT_FLOAT_EQ(line->style().color.g, 1) << "white";
    }
    if (linesfit) EXPECT_FLOAT_EQ(linesize, c.linesize);
    else EXPECT_LT(linesize, c.linesize);
    EXPECT_FLOAT_EQ(s.savelabel->x, c.savex);
    EXPECT_FLOAT_EQ(s.savelabel->y, 300);
    // "Save" at the language's size, or smaller where it is wider than the arrow.
    const scenes::stagebox arrow = scenes::boxof(*s.savearrow);
    if (scenes::boxof(*copyof(*s.savelabel, tr("Save", c.language), c.savesize, c.savex, 300)).width() <= arrow.width())
        EXPECT_FLOAT_EQ(s.savelabel->style().size, c.savesize);
    else
        EXPECT_LT(s.savelabel->style().size, c.savesize);
    EXPECT_EQ(s.savelabel->text(), tr("Save", c.language));
    EXPECT_EQ(s.adhint->text(), tr("Hold for 3 seconds", c.language));
    EXPECT_EQ(s.removehint->text(), tr("Hold to remove notices", c.language));

    // The panel's texts by the language's row, in pairs under the previews. A
    // pair that fits as the row lays it out (4 apart, under its preview) stands
    // exactly there; one that does not is fitted in its place: no larger than
    // the row's size, on the row's line, and then it fits.
    const title::panelrow& row = title::panellayout(c.language);
    struct Cell {
        eng::Text* text;
        title::panelcell cell;
        std::string words;
        float anchor;
    };
    struct Pair {
        Cell label, state;
        eng::Node* preview;
    };
    const Pair pairs[] = {
        {{s.pieceslabel, row.pieceslabel, tr("Pieces", c.language), 0}, {s.countlabel, row.countlabel, "9", 0},
         s.piecespreview},
        {{s.backgroundlabel, row.backgroundlabel, tr("Background:", c.language), 0.5f},
         {s.backhelpstate, row.backhelpstate, tr("On", c.language), 0.5f}, s.backhelppreview},
        {{s.outlinelabel, row.outlinelabel, tr("Outline:", c.language), 0.5f},
         {s.outlinestate, row.outlinestate, tr("On", c.language), 0.5f}, s.outlinepreview}};
    auto fits = [](const scenes::stagebox& a, const scenes::stagebox& b, const scenes::stagebox& column) {
        const bool apart = a.x1 + 4 <= b.x0 + 1e-3f || b.x1 + 4 <= a.x0 + 1e-3f;
        return apart && a.x0 >= column.x0 && a.x1 <= column.x1 && b.x0 >= column.x0 && b.x1 <= column.x1;
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.label.text->name);
        const scenes::stagebox column = scenes::boxof(*pair.preview);
        // The pair as the row sets it, measured on copies.
        std::vector<std::unique_ptr<eng::Text>> asrow;
        for (const Cell* cell : {&pair.label, &pair.state}) {
            eng::TextStyle style = cell->text->style();
            style.size = cell->cell.size;
            asrow.push_back(std::make_unique<eng::Text>(g.engine(), cell->words, style));
            asrow.back()->anchorX = cell->anchor;
            asrow.back()->x = cell->cell.x;
            asrow.back()->y = 220;
        }
        const bool untouched = fits(scenes::boxof(*asrow[0]), scenes::boxof(*asrow[1]), column);
        for (const Cell* cell : {&pair.label, &pair.state}) {
            SCOPED_TRACE(cell->text->name);
            if (untouched) {
                EXPECT_FLOAT_EQ(cell->text->x, cell->cell.x);
                EXPECT_FLOAT_EQ(cell->text->style().size, cell->cell.size);
            } else {
                EXPECT_LE(cell->text->style().size, cell->cell.size);
            }
            EXPECT_FLOAT_EQ(cell->text->y, 220);
            EXPECT_FLOAT_EQ(cell->text->anchorX, cell->anchor);
            EXPECT_EQ(cell->text->text(), cell->words);
            EXPECT_FLOAT_EQ(cell->text->alpha, 0);
        }
        EXPECT_TRUE(fits(scenes::boxof(*pair.label.text), scenes::boxof(*pair.state.text), column));
    }

    // The banner fades in over 600 ms when it is shown, and stays away otherwise.
    g.advanceto(700);
    for (eng::Node* part : {static_cast<eng::Node*>(s.bannerplate), static_cast<eng::Node*>(s.bannerpicture),
                            static_cast<eng::Node*>(s.bannertext), static_cast<eng::Node*>(s.closebutton)})
        EXPECT_FLOAT_EQ(part->alpha, c.bannerfades ? 1.f : 0.f) << part->name;
}

INSTANTIATE_TEST_SUITE_P(
    ByLanguageStoreAndBanner, TitleLayout,
    ::testing::Values(
        LayoutCase{"en", "google", true, true, 407, 35, 34, 0, 409, 305, 12, 12, true},
        LayoutCase{"en", "google", false, true, 185, 320, 319, 0, 187, 305, 12, 12, false},
        LayoutCase{"en", "other", true, false, 185, 240, 240, 0, 187, 305, 12, 12, false},
        LayoutCase{"en", "other", false, false, 185, 240, 240, 0, 187, 305, 12, 12, false},
        LayoutCase{"ru", "google", true, true, 407, 35, 34, 20, 402, 297, 11, 11, true},
        LayoutCase{"da", "google", false, true, 185, 320, 319, 28, 187, 297, 12, 12, false},
        LayoutCase{"ar", "amazon", true, true, 407, 35, 34, 30, 409, 297, 12, 12, true},
        LayoutCase{"ja", "nook", true, true, 407, 35, 34, 30, 409, 297, 12, 12, true},
        LayoutCase{"es", "samsung", true, true, 407, 35, 34, 30, 409, 297, 10, 12, true},
        LayoutCase{"pt", "windows", true, true, 407, 35, 34, 30, 402, 297, 12, 12, true}));

TEST(TitleLayoutTables, ArabicStatesStandLeftOfTheirLabelsAndJapaneseOutlineIsSmaller) {
    const title::panelrow& ar = title::panellayout("ar");
    EXPECT_LT(ar.backhelpstate.x, ar.backgroundlabel.x);
    EXPECT_LT(ar.outlinestate.x, ar.outlinelabel.x);
    const title::panelrow& en = title::panellayout("en");
    EXPECT_GT(en.backhelpstate.x, en.backgroundlabel.x);
    EXPECT_FLOAT_EQ(title::panellayout("ja").outlinelabel.size, 16);
    EXPECT_FLOAT_EQ(title::panellayout("ru").countlabel.x, 20);
    EXPECT_FLOAT_EQ(title::panellayout("ru").pieceslabel.x, 43);
    // A code the table does not know is laid out as English.
    EXPECT_FLOAT_EQ(title::panellayout("xx").backhelpstate.x, en.backhelpstate.x);
}

TEST(TitleScenery, ObjectsStandWhereTheTitleBuildsThem) {
    TitleGame g;
    title::testaccess s = g.state();
    EXPECT_FLOAT_EQ(s.background->x, -106.5f);
    EXPECT_FLOAT_EQ(s.background->y, -20);
    EXPECT_FLOAT_EQ(s.background->contentWidth(), 693);
    EXPECT_FLOAT_EQ(s.background->anchorX, 0);
    EXPECT_FLOAT_EQ(s.wave3->xScale, 1.25f);
    EXPECT_FLOAT_EQ(s.wave3b->xScale, 1.25f);
    EXPECT_FLOAT_EQ(s.bannertext->tint.g, 0.471f);
    EXPECT_FLOAT_EQ(s.bannertext->tint.r, 0);
    EXPECT_FLOAT_EQ(s.bannerpicture->x, 253);
    EXPECT_FLOAT_EQ(s.bannertext->x, 195);
    EXPECT_FLOAT_EQ(s.bannertext->y, 270);
    EXPECT_FLOAT_EQ(s.closebutton->x, 74);
    EXPECT_FLOAT_EQ(s.closebutton->y, 242);
    EXPECT_FLOAT_EQ(s.bannerplate->yScale, 1.1f);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_FLOAT_EQ(g.thumb(k)->x, 100 + 200.f * (k - 1));
        EXPECT_FLOAT_EQ(g.thumb(k)->y, 161);
    }

    // The ship by the decoration rig: the heroship's parts from its hull at
    // (161, 193), scale 0.63, flags playing "red".
    const cast::builtkind* ship = g.state().ship;
    ASSERT_NE(ship, nullptr);
    const struct {
        const char* part;
        float x, y;
    } parts[] = {{"hull", 161, 193},
                 {"sails", 161, 124.33f},
                 {"flag1", 74.69f, 79.6f},
                 {"flag2", 132.65f, 56.29f},
                 {"flag3", 197.54f, 82.75f}};
    for (const auto& p : parts) {
        const cast::builtpart* b = ship->find(p.part);
        ASSERT_NE(b, nullptr) << p.part;
        EXPECT_NEAR(b->object->x, p.x, 0.01) << p.part;
        EXPECT_NEAR(b->object->y, p.y, 0.01) << p.part;
        EXPECT_FLOAT_EQ(b->object->xScale, 0.63f);
        EXPECT_TRUE(b->object->isVisible);
        if (b->sprite) {
            EXPECT_TRUE(b->sprite->isPlaying());
            EXPECT_EQ(b->sprite->sequence().name, "red");
        }
    }
}

TEST(TitleScenery, ShipDriftsWithoutBoundAndBobsWithTheWaves) {
    TitleGame g;
    title::testaccess s = g.state();
    const cast::builtkind* ship = g.state().ship;
    eng::Node* hull = ship->anchor();
    // Half the bob pair: 2200 ms of bobup, which lifts the ship 5 and wave3 4,
    // and lowers wave3b 3.5.
    g.advanceto(2200);
    const int frames = static_cast<int>(std::lround(2200 / g.engine().frameMs()));
    EXPECT_NEAR(hull->x, 161 + 0.05 * frames, 1e-3);
    EXPECT_NEAR(hull->y, 193 - 5, 1e-3);
    EXPECT_NEAR(s.wave3->y, 269 - 4, 1e-3);
    EXPECT_NEAR(s.wave3b->y, 297 + 3.5, 1e-3);
    // And bobdown brings them back.
    g.advanceto(4400);
    EXPECT_NEAR(hull->y, 193, 1e-3);
    EXPECT_NEAR(s.wave3->y, 269, 1e-3);
    // Five minutes on, the ship has sailed off the stage.
    g.advance(300000);
    EXPECT_GT(hull->x, 480 + 385 * 0.63 / 2);
}

TEST(TitleOrder, BuiltWithTheSceneryInFrontAndReLayeredFromTheFirstFrame) {
    TitleGame g;
    const std::vector<std::string> controls = {
        "bannerplate", "bannertext", "bannerpicture", "parentscircle", "parentslabel", "puz1", "puz2", "puz3",
        "puz4", "puz5", "puz6", "puz7", "puz8", "puz9", "puz10", "puz11", "puz12", "settingsbutton",
        "piecespreview", "backhelppreview", "outlinepreview", "countoutline9", "countoutline12", "countoutline16",
        "countoutline20", "countoutline24", "faintpicture", "outlineart", "parentshint", "settingslabel",
        "savelabel"};
    const std::vector<std::string> texts = {"backhelpstate", "outlinestate",    "pieceslabel",
                                            "countlabel",    "backgroundlabel", "outlinelabel"};
    const std::vector<std::string> scenery = {"heroship.hull",  "heroship.sails", "heroship.flag1",
                                              "heroship.flag2", "heroship.flag3", "wave3",
                                              "wave3b",         "titletext"};
    std::vector<std::string> built = {"titlepage"};
    built.insert(built.end(), controls.begin(), controls.end());
    built.insert(built.end(), texts.begin(), texts.end());
    built.insert(built.end(), {"savearrow", "closebutton", "adhint", "removehint"});
    built.insert(built.end(), scenery.begin(), scenery.end());
    EXPECT_EQ(g.order(), built);

    g.frames(1);
    std::vector<std::string> framed = {"titlepage"};
    framed.insert(framed.end(), scenery.begin(), scenery.end());
    framed.insert(framed.end(), controls.begin(), controls.end());
    framed.insert(framed.end(), {"adhint", "removehint"});
    framed.insert(framed.end(), texts.begin(), texts.end());
    framed.insert(framed.end(), {"savearrow", "closebutton"});
    EXPECT_EQ(g.order(), framed);
    g.frames(3);
    EXPECT_EQ(g.order(), framed) << "every frame keeps the same order";
}

TEST(TitleStartUp, TheGameHandsOverToTheTitleMenu) {
    testsupport::TestGame game;
    game.launchToTitle();
    EXPECT_EQ(game.engine().scenes().currentName(), "title");
    EXPECT_NE(dynamic_cast<title::TitleScene*>(game.engine().scenes().current()), nullptr);
    // The back key on the title offers to leave the app.
    EXPECT_TRUE(game.back());
    ASSERT_EQ(eng::testalerts::shown(game.engine()).size(), 1u);
    EXPECT_EQ(eng::testalerts::shown(game.engine())[0].title, "Exit App");
}

}  // namespace
