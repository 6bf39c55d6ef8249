// The live scene's art, hidden until the last snap, is decoded on the workers
// while the last piece is carried, so the completion's frame finds every picture
// it shows decoded and waits for none; a scene completed as it is built shows
// its live scene whole in its first frame.
#include "puzzleplay_support.hpp"
#include "scenes/puzzles/puzzle1.hpp"

#include <eng/render.hpp>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace puzzletest;

// Every image under the node, shown or hidden.
void imagesUnder(eng::Node& node, std::vector<eng::Image*>& out) {
    if (node.isGroup()) {
        auto& g = static_cast<eng::Group&>(node);
        for (size_t i = 0; i < g.numChildren(); ++i) imagesUnder(*g.child(i), out);
        return;
    }
    if (auto* image = dynamic_cast<eng::Image*>(&node)) out.push_back(image);
}

// The images the live scene shows: the decorations, the backdrop and the phrase button.
std::vector<eng::Image*> livesceneimages(PuzzleGame& g) {
    std::vector<eng::Image*> out;
    for (const cast::builtkind& kind : g.scene().decor().kinds())
        for (const cast::builtpart& p : kind.parts) out.push_back(p.object);
    imagesUnder(*g.state().livebackdrop, out);
    imagesUnder(*g.state().skerrowbutton, out);
    return out;
}

std::vector<std::uint8_t> framepixels(eng::Engine& engine) {
    SDL_Surface* s = engine.renderer().frameSurface();
    if (!s) return {};
    const auto* p = static_cast<const std::uint8_t*>(s->pixels);
    return std::vector<std::uint8_t>(p, p + static_cast<size_t>(s->pitch) * s->h);
}

TEST(PuzzleLiveArt, DecodedBeforeTheLastSnapAndInPlaceWhenThePuzzleCompletes) {
    PuzzleGame g;
    const std::vector<eng::Image*> live = livesceneimages(g);
    ASSERT_GT(live.size(), 10u);
    g.engine().render();  // the scene as the child first sees it
    solve(g, 2);
    g.engine().render();
    g.engine().waitForDecodes();
    size_t waiting = 0;
    for (eng::Image* image : live) waiting += image->texture()->isReady() ? 0 : 1;
    EXPECT_GT(waiting, live.size() / 2) << "with two pieces to go the live scene's art is not asked for yet";

    solve(g, 1);  // the last piece is left
    g.engine().waitForDecodes();
    for (eng::Image* image : live) {
        ASSERT_NE(image->texture(), nullptr) << image->name;
        EXPECT_FALSE(image->texture()->isPlaceholder()) << image->name;
        EXPECT_TRUE(image->texture()->isReady()) << image->name << " is still to be decoded before the last snap";
    }

    solve(g);
    ASSERT_TRUE(g.state().celebrating);
    g.engine().render();
    for (eng::Image* image : live) EXPECT_TRUE(image->texture()->isReady()) << image->name;
    const std::vector<std::uint8_t> completed = framepixels(g.engine());
    // Painted whole again, the same frame: nothing of it was missing.
    g.engine().renderer().repaintWhole();
    g.engine().render();
    EXPECT_TRUE(completed == framepixels(g.engine()));
}

TEST(PuzzleLiveArt, ASceneCompletedAsItIsBuiltShowsItsLiveSceneWholeInItsFirstFrame) {
    puzzle::scenedefinition d = puzzles::puzzle1();
    d.skippuzzle = true;
    SceneSetup setup;
    setup.definition = &d;
    PuzzleGame g(setup);
    ASSERT_TRUE(g.state().celebrating);
    g.engine().render();  // the first frame drawn of it
    const std::vector<std::uint8_t> first = framepixels(g.engine());
    for (eng::Image* image : livesceneimages(g)) {
        if (!image->isVisible || image->alpha <= 0) continue;  // the phrase button fades in
        EXPECT_TRUE(image->texture()->isReady()) << image->name;
        EXPECT_FALSE(image->texture()->isPlaceholder()) << image->name;
    }
    // Once every decode asked for is done, the same frame painted whole is the same.
    g.engine().waitForDecodes();
    g.engine().renderer().repaintWhole();
    g.engine().render();
    EXPECT_TRUE(first == framepixels(g.engine()));
}

}  // namespace
