// The two developer switches of a scene definition, each registered as the
// game registers its scenes: with `placementmode` every ship, animal and the
// treasure stand visible from the build and drag about (a ship part by part,
// an animal by its anchor), while the waves and the rest of the still scenery
// stay hidden; with `skippuzzle` the scene is live from the start while its
// tray, buttons and hidden pieces are built as in play.
#include "puzzleplay_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace puzzletest;

class DeveloperSwitches : public ::testing::TestWithParam<int> {
protected:
    // The scene's own definition with a switch turned on.
    puzzle::scenedefinition definition(bool puzzle::scenedefinition::*developerswitch) const {
        puzzle::scenedefinition d = *puzzles::finddefinition("puzzle" + std::to_string(GetParam()));
        d.*developerswitch = true;
        return d;
    }
    SceneSetup setup(const puzzle::scenedefinition& d) const {
        SceneSetup s = scenesetup(GetParam());
        s.definition = &d;
        s.registered = true;
        return s;
    }
};

bool puzzle::scenedefinition::*const kPlacementMode = &cast::livescene::placementmode;
bool puzzle::scenedefinition::*const kSkipPuzzle = &puzzle::scenedefinition::skippuzzle;

TEST_P(DeveloperSwitches, PlacementModeShowsTheCastAndDragsItAbout) {
    const puzzle::scenedefinition d = definition(kPlacementMode);
    PuzzleGame g(setup(d));
    ASSERT_FALSE(g.state().puzzledone);
    for (const cast::builtkind& k : g.scene().decor().kinds()) {
        const cast::rig& rig = *k.tmpl;
        const bool treasure = rig.kind == cast::kinds::treasure;
        for (size_t i = 0; i < k.parts.size(); ++i) {
            const eng::Image* o = k.parts[i].object;
            SCOPED_TRACE(o->name);
            if (rig.stillscenery && !treasure) {
                EXPECT_FALSE(o->isVisible) << "the waves, beach, palm tree and dock stay hidden";
                EXPECT_FALSE(o->hasTouch());
                continue;
            }
            EXPECT_TRUE(o->isVisible);
            EXPECT_TRUE(o->effectivelyVisible());
            // Every ship part drags; an animal by its anchor alone.
            EXPECT_EQ(o->hasTouch(), rig.dragallparts || i == 0);
        }
    }
    if (const cast::builtkind* treasure = g.scene().decor().find(cast::kinds::treasure)) {
        // Gathered in front of the pieces and the buttons.
        eng::Group* group = g.state().scenegroup;
        EXPECT_EQ(group->child(group->numChildren() - 1), treasure->anchor());
    }

    // A hull taken on its lower part and carried leaves its sails and flags
    // where they were built.
    for (const cast::kindname& ship : {cast::kinds::skerrowship, cast::kinds::heroship}) {
        const cast::builtkind* k = g.scene().decor().find(ship);
        if (!k) continue;
        SCOPED_TRACE(ship);
        eng::Image* hull = k->anchor();
        std::vector<std::pair<float, float>> others;
        for (size_t i = 1; i < k->parts.size(); ++i) others.emplace_back(k->parts[i].object->x, k->parts[i].object->y);
        const float x = std::max(hull->x, 10.f), y = hull->y + 40 * hull->yScale;
        const float hullx = hull->x, hully = hull->y;
        g.began(x, y);
        ASSERT_EQ(g.engine().focus(), hull);
        g.frames(1);
        g.moved(x + 15, y - 10);
        g.frames(1);
        g.ended(x + 15, y - 10);
        EXPECT_FLOAT_EQ(hull->x, hullx + 15);
        EXPECT_FLOAT_EQ(hull->y, hully - 10);
        EXPECT_EQ(g.engine().focus(), nullptr);
        for (size_t i = 1; i < k->parts.size(); ++i) {
            EXPECT_FLOAT_EQ(k->parts[i].object->x, others[i - 1].first) << k->parts[i].object->name;
            EXPECT_FLOAT_EQ(k->parts[i].object->y, others[i - 1].second) << k->parts[i].object->name;
        }
    }
    EXPECT_FALSE(g.state().puzzledone) << "dragging the cast completes nothing";
}

TEST_P(DeveloperSwitches, SkipPuzzleShowsTheLiveSceneFromTheStart) {
    const puzzle::scenedefinition d = definition(kSkipPuzzle);
    PuzzleGame g(setup(d));
    puzzle::testaccess s = g.state();
    EXPECT_TRUE(s.puzzledone);
    EXPECT_TRUE(s.celebrating);
    EXPECT_EQ(s.placedcount, 0) << "no piece was snapped";
    EXPECT_TRUE(s.livebackdrop->isVisible);
    for (const cast::builtkind& k : g.scene().decor().kinds())
        for (const cast::builtpart& p : k.parts) EXPECT_TRUE(p.object->isVisible) << p.object->name;
    // The tray was dealt and its buttons made: every piece stands hidden at its
    // home with its handler, and the buttons are in the scene.
    for (int k = 1; k <= g.n(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(s.pieceplaced[k]);
        EXPECT_FALSE(g.piece(k)->isVisible);
        EXPECT_TRUE(g.piece(k)->hasTouch());
        EXPECT_NE(g.scene().tray().homex(k), 0);
        EXPECT_FLOAT_EQ(g.piece(k)->x, g.scene().tray().homex(k));
        EXPECT_FLOAT_EQ(g.piece(k)->y, g.scene().tray().homey(k));
    }
    for (eng::Node* button : {s.randomizebutton, s.backbutton, s.skerrowbutton})
        EXPECT_TRUE(s.scenegroup->contains(button)) << button->name;
    EXPECT_TRUE(s.backbutton->hasTouch());
    // It goes on as any live scene: the stars come and the back button leads
    // to the title.
    g.frames(90);
    EXPECT_FALSE(s.stars.empty());
    g.began(s.backbutton->x, s.backbutton->y);
    g.ended(s.backbutton->x, s.backbutton->y);
    EXPECT_TRUE(g.scene().left());
    g.engine().advance(1200);
    EXPECT_EQ(g.engine().scenes().currentName(), "title");
}

INSTANTIATE_TEST_SUITE_P(EveryScene, DeveloperSwitches, ::testing::Range(1, 13),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "puzzle" + std::to_string(info.param);
                         });

}  // namespace
