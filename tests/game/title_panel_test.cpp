// The settings panel: opening and closing, the piece-count cycle, the two
// toggles, what is stored and what is saved, and the controls' press.
#include "title_fixture.hpp"

namespace {

using titletest::TitleGame;
using titletest::TitleSetup;

// Stage positions the tests press. The Save arrow is tapped one unit left of and above the
// settings button's point, at (34, 269), so practically the same spot opens the panel and later
// saves it.
constexpr float kSettingsX = 35, kSettingsY = 270;  // with the banner shown
constexpr float kPiecesX = 83, kBackhelpX = 240, kOutlineX = 397, kPreviewY = 150;

// Expected labels go through the same translation table instead of being spelled out, so a changed
// wording in the table does not break the tests.
std::string tr(const std::string& english) { return text::translate(text::translations(), english, "en"); }

// The choices are captured by value because the lambda outlives this call; captured references
// would dangle by the time it runs. The count is a double, the type the box comparisons below use,
// such as BoxValue(9.0).
TitleSetup stored(double pieces, bool backhelp = true, bool outline = true) {
    TitleSetup setup;
    setup.settings = [=](eng::Box& b) {
        b.set("numberofpieces", pieces);
        b.set("backhelp", backhelp);
        b.set("outline", outline);
    };
    return setup;
}

// The piece counts whose outline image is shown.
std::vector<int> shownoutlines(TitleGame& g) {
    // countoutlines and pieceCounts share an index, so outline i belongs to pieceCounts[i]. An
    // alpha just above 0 is enough to be listed, so a half-faded outline shows up too, and an
    // empty result means that none is visible.
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i)
        if (g.state().countoutlines[i]->alpha > 0) shown.push_back(app::settings::pieceCounts[i]);
    return shown;
}

// The 700 ms let the opening fade finish, so that the exact alpha checks hold afterwards. Tests
// that need the middle of a fade tap the button themselves and run a few frames instead. Callers
// wait for handlersattached() first.
void openpanel(TitleGame& g) {
    g.tap(kSettingsX, kSettingsY);
    g.advance(700);
}

// The two toggles are stored with opposite values, so a panel that mixed them up would fail here.
TEST(SettingsPanel, OpensWithTheStoredChoicesInPlaceOfTheStrip) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stored(16, true, false)).on(scene));
        g.handlersattached();
        openpanel(g);
        const title::testaccess s = g.state();
        EXPECT_TRUE(s.panelopen);
        EXPECT_EQ(shownoutlines(g), std::vector<int>{16});
        EXPECT_EQ(s.countlabel->text(), "16");
        EXPECT_FLOAT_EQ(s.faintpicture->alpha, 0.3f);
        EXPECT_FLOAT_EQ(s.outlineart->alpha, 0);
        EXPECT_EQ(s.backhelpstate->text(), tr("On"));
        EXPECT_EQ(s.outlinestate->text(), tr("Off"));
        // These are visible whatever the choices are: outlinestate has alpha 1 even though it
        // reads Off, while the outline art itself is at 0. The casts give the braced list one
        // element type, which the range-for needs.
        for (eng::Node* o : {static_cast<eng::Node*>(s.piecespreview), static_cast<eng::Node*>(s.savearrow),
                             static_cast<eng::Node*>(s.savelabel), static_cast<eng::Node*>(s.pieceslabel),
                             static_cast<eng::Node*>(s.outlinestate)})
            EXPECT_FLOAT_EQ(o->alpha, 1) << o->name;
        for (int k = 1; k <= 12; ++k) EXPECT_FLOAT_EQ(g.thumb(k)->alpha, 0);
        EXPECT_FLOAT_EQ(s.settingsbutton->alpha, 0);
        EXPECT_FLOAT_EQ(s.settingslabel->alpha, 0);
        // Hiding the strip is not enough. Its handlers must be detached as well, or the touches
        // below could still drag it or open a scene.
        EXPECT_FALSE(s.backgroundtouched.attached());
        EXPECT_FALSE(s.settingstouched.attached());

        // Touches where the strip stood reach neither the thumbnails nor the background.
        const float before = g.stripx();
        // A handler left in place would show: 60 units to the left move the strip by 60 through a
        // thumbnail, or by 75 through the background at 1.25 times the distance.
        g.began(160, 161);
        g.moved(100, 161);
        g.ended(100, 161);
        EXPECT_FLOAT_EQ(g.stripx(), before);
        EXPECT_FALSE(s.left);
    }
}

TEST(SettingsPanel, ThePieceCountCyclesThroughTheFiveAndEachIsStoredAtOnce) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stored(16)).on(scene));
        g.handlersattached();
        openpanel(g);
        const title::testaccess s = g.state();
        // Starting from 16, five taps pass 20 and 24, wrap round to 9 and end at 16 again, so each
        // step of the cycle is tried, the wrap included.
        for (int count : {20, 24, 9, 12, 16}) {
            SCOPED_TRACE(count);
            g.tap(kPiecesX, kPreviewY);
            // The one-element list also proves that the outline of the previous count has gone.
            EXPECT_EQ(shownoutlines(g), std::vector<int>{count});
            EXPECT_EQ(s.countlabel->text(), std::to_string(count));
            // This reads the value held in the box now. Whether it has reached the saved file is a
            // separate matter, checked with persisted() in the next test.
            EXPECT_EQ(g.box().getNumber("numberofpieces"), count);
            EXPECT_FLOAT_EQ(s.piecespreview->alpha, 1) << "the preview never dims";
        }
        // The outline art follows its own toggle, so going through the counts must leave it as it
        // was.
        EXPECT_FLOAT_EQ(s.outlineart->alpha, 1);
    }
}

TEST(SettingsPanel, TogglesShowTheirStateAndAreStoredButSavedOnlyBySave) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stored(9)).on(scene));
        g.handlersattached();
        openpanel(g);
        // Taken once and read after each later tap, so it has to show the scene's current state
        // and not a copy from this moment.
        const title::testaccess s = g.state();
        g.tap(kBackhelpX, kPreviewY);
        EXPECT_FLOAT_EQ(s.faintpicture->alpha, 0);
        EXPECT_EQ(s.backhelpstate->text(), tr("Off"));
        EXPECT_EQ(g.box().getBool("backhelp"), false);
        g.tap(kOutlineX, kPreviewY);
        EXPECT_FLOAT_EQ(s.outlineart->alpha, 0);
        EXPECT_EQ(s.outlinestate->text(), tr("Off"));
        g.tap(kPiecesX, kPreviewY);
        // The box already holds the new choices, but the saved file must still have the three old
        // ones until the Save arrow is pressed.
        EXPECT_EQ(g.persisted("backhelp"), eng::BoxValue(true)) << "not saved yet";
        EXPECT_EQ(g.persisted("outline"), eng::BoxValue(true));
        EXPECT_EQ(g.persisted("numberofpieces"), eng::BoxValue(9.0));
        // And back on: the faint picture at 0.3, not 1.
        g.tap(kBackhelpX, kPreviewY);
        EXPECT_FLOAT_EQ(s.faintpicture->alpha, 0.3f);
        EXPECT_EQ(s.backhelpstate->text(), tr("On"));

        g.tap(kSettingsX - 1, kSettingsY - 1);  // the Save arrow
        EXPECT_FALSE(s.panelopen);
        // Help was toggled twice and is back to true, the outline once and is false, and the count
        // went one step from 9 to 12.
        EXPECT_EQ(g.persisted("backhelp"), eng::BoxValue(true));
        EXPECT_EQ(g.persisted("outline"), eng::BoxValue(false));
        EXPECT_EQ(g.persisted("numberofpieces"), eng::BoxValue(12.0));
        g.advance(700);
        for (int k = 1; k <= 12; ++k) EXPECT_FLOAT_EQ(g.thumb(k)->alpha, 1);
        EXPECT_TRUE(shownoutlines(g).empty());
        EXPECT_FLOAT_EQ(s.faintpicture->alpha, 0);
        EXPECT_FLOAT_EQ(s.savearrow->alpha, 0);
        EXPECT_FLOAT_EQ(s.settingsbutton->alpha, 1);
        // Opening the panel detached these, so closing it has to attach them again, or the strip
        // would be visible but dead.
        EXPECT_TRUE(s.backgroundtouched.attached());
        EXPECT_TRUE(s.puzzletouched[0].attached());

        // The next visit shows the choices as saved.
        g.reopen();
        // The state is asked for anew, since s belongs to the scene that was there before
        // reopen().
        EXPECT_EQ(g.state().countlabel->text(), "12");
        EXPECT_EQ(g.state().outlinestate->text(), tr("Off"));
    }
}

TEST(SettingsPanel, LeavingThroughTheParentsGateSavesTheChoicesWithoutSave) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stored(9)).on(scene));
        g.handlersattached();
        openpanel(g);
        // One step from 9 to 12, held in the box only. Save is not pressed, so leaving must do the
        // saving.
        g.tap(kPiecesX, kPreviewY);
        g.hold(407, 278, 101);  // the parents' gate works while the panel is open
        EXPECT_EQ(g.persisted("numberofpieces"), eng::BoxValue(12.0));
    }
}

TEST(SettingsPanel, ADoubleSaveDuringTheClosingFadeClosesOnceAndAllGoesOnWorking) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stored(9)).on(scene));
        g.handlersattached();
        openpanel(g);
        const title::testaccess s = g.state();
        g.tap(kSettingsX - 1, kSettingsY - 1);
        // Three frames stop inside the closing fade. The check on the arrow's alpha below guards
        // this: had the arrow already gone, the second press would prove nothing.
        g.frames(3);
        const float arrow = s.savearrow->alpha;
        ASSERT_GT(arrow, 0);
        // Emptying the call log here means that a play found afterwards can only come from the
        // second press.
        eng::testaudio::clear(g.audio());
        g.tap(kSettingsX - 1, kSettingsY - 1);
        EXPECT_FALSE(s.panelopen);
        EXPECT_TRUE(g.calls("play").empty()) << "the second press does nothing";
        // If the second press had restarted the fade or reset the arrow, its alpha would not be
        // lower one frame later.
        g.frames(1);
        EXPECT_LT(s.savearrow->alpha, arrow) << "the arrow goes on fading out";
        g.advance(700);
        EXPECT_FLOAT_EQ(s.savearrow->alpha, 0);
        EXPECT_FLOAT_EQ(g.thumb(1)->alpha, 1);
        // The settings button opens the panel again, and the strip still leads to scene 1.
        openpanel(g);
        EXPECT_TRUE(s.panelopen);
        g.tap(kSettingsX - 1, kSettingsY - 1);
        g.advance(700);
        g.tap(100, 161);
        // The whole list is compared, so this also shows that the scene was built only once.
        EXPECT_EQ(g.built, std::vector<std::string>{"puzzle1"});
    }
}

TEST(SettingsPanel, TheControlsActOnlyWhileThePanelIsOpen) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stored(9)).on(scene));
        g.handlersattached();
        openpanel(g);
        g.tap(kSettingsX - 1, kSettingsY - 1);
        g.frames(3);  // the previews are fading out and take touches
        ASSERT_GT(g.state().piecespreview->alpha, 0);
        g.tap(kPiecesX, kPreviewY);
        g.tap(kBackhelpX, kPreviewY);
        // Had the taps acted, the count would be 12 and the help false. After the fade, an outline
        // or the faint picture would also be left standing over the strip.
        EXPECT_EQ(g.box().getNumber("numberofpieces"), 9);
        EXPECT_EQ(g.box().getBool("backhelp"), true);
        g.advance(700);
        EXPECT_TRUE(shownoutlines(g).empty());
        EXPECT_FLOAT_EQ(g.state().faintpicture->alpha, 0);
    }
}

TEST(SettingsPanel, AChangeDuringTheOpeningFadeStopsTheFadeOfItsOverlay) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stored(9)).on(scene));
        g.handlersattached();
        // Tapped directly instead of through openpanel(), which would wait until the fade is over.
        g.tap(kSettingsX, kSettingsY);
        g.frames(3);  // the 9-piece outline and the faint picture are fading in
        // The tap hides the 9-piece outline and shows the 12-piece one. A fade still running on
        // the old outline would bring it back, and the list would then hold both 9 and 12. The
        // faint picture has the same problem when help is switched off.
        g.tap(kPiecesX, kPreviewY);
        g.tap(kBackhelpX, kPreviewY);
        g.advance(700);
        EXPECT_EQ(shownoutlines(g), std::vector<int>{12}) << "the 9-piece outline does not come back";
        EXPECT_FLOAT_EQ(g.state().faintpicture->alpha, 0) << "what the panel shows is what is stored";
        EXPECT_EQ(g.box().getBool("backhelp"), false);
    }
}

TEST(SettingsPanel, TheButtonsActOnAReleaseAnywhereAndOnACancelWhilePressed) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stored(9)).on(scene));
        g.handlersattached();
        const title::testaccess s = g.state();
        g.began(kSettingsX, kSettingsY);
        EXPECT_FLOAT_EQ(s.settingsbutton->alpha, 0.5f);
        g.moved(300, 40);
        EXPECT_FLOAT_EQ(s.settingsbutton->alpha, 0.5f) << "inside wherever the finger goes";
        g.ended(300, 40);
        EXPECT_TRUE(s.panelopen);
        g.advance(700);
        // A cancel counts as a release for a pressed button, so an interrupted touch on the Save
        // arrow still closes the panel.
        g.began(kSettingsX - 1, kSettingsY - 1);
        g.cancelled(kSettingsX - 1, kSettingsY - 1);
        EXPECT_FALSE(s.panelopen);
    }
}

TEST(SettingsPanel, ABackgroundDragThatEndsOverTheSettingsButtonOpensThePanel) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stored(9)).on(scene));
        g.handlersattached();
        g.began(300, 60);
        g.moved(100, 250);
        // The button never got the touch-down here, and the release alone sets it off. Thumbnails
        // differ: a release over one counts only if the press began on it.
        g.ended(kSettingsX, kSettingsY);
        EXPECT_TRUE(g.state().panelopen);
    }
}

TEST(SettingsPanel, ValuesThePanelDoesNotKnowAreShownAsSuchAndLeftUnchanged) {
    TitleSetup setup;
    setup.settings = [](eng::Box& b) {
        // 10 is none of the five counts, and the help is stored as text where a bool is expected.
        b.set("numberofpieces", 10.0);
        b.set("backhelp", std::string("yes"));
    };
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        // The shared setup is copied on each pass, so choosing a scene does not alter it for the
        // next one.
        TitleGame g(TitleSetup(setup).on(scene));
        g.handlersattached();
        openpanel(g);
        const title::testaccess s = g.state();
        EXPECT_TRUE(shownoutlines(g).empty());
        EXPECT_EQ(s.countlabel->text(), "10");
        EXPECT_EQ(s.backhelpstate->text(), tr("Off"));
        g.tap(kPiecesX, kPreviewY);
        g.tap(kBackhelpX, kPreviewY);
        // An unknown count has no next step and a text has no opposite, so the taps must leave
        // both values alone and not replace them with a default.
        EXPECT_EQ(g.box().getNumber("numberofpieces"), 10);
        EXPECT_EQ(g.box().getText("backhelp"), "yes");
        EXPECT_FLOAT_EQ(s.faintpicture->alpha, 0);
    }
}

}  // namespace
