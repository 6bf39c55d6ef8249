// Every screen as it plays on its own (the title with its drifting ship, bobbing
// waves and flags, the settings panel open, live scenes with their stars, drift
// and idles, the parents' section), painted frame after frame only where it
// changed: each frame is byte for byte the frame its draw calls give painted
// whole, on the wider and the narrower painting paths, and none of them
// repaints the whole screen.
#include "puzzleplay_support.hpp"

#include "../../engine/src/display/raster.hpp"

#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/render.hpp>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::uint32_t> shown(eng::Engine& e) {
    SDL_Surface* s = e.renderer().frameSurface();
    std::vector<std::uint32_t> out;
    if (!s) return out;
    out.reserve(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<size_t>(y) * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

// A screen reached the way a child reaches it, in a game of its own.
class Screen {
public:
    virtual ~Screen() = default;
    virtual eng::Engine& engine() = 0;
};

class FromTheTitle : public Screen {
public:
    FromTheTitle(int width, int height, const std::function<void(testsupport::TestGame&)>& then) {
        game_.setup().windowWidth = width;
        game_.setup().windowHeight = height;
        game_.launchToTitle();
        if (then) then(game_);
    }
    eng::Engine& engine() override { return game_.engine(); }

private:
    testsupport::TestGame game_;
};

class LiveScene : public Screen {
public:
    LiveScene(int scene, int width, int height) : game_(puzzletest::scenesetup(scene, 9, width, height)) {
        puzzletest::complete(game_);
        game_.frames(90);  // the stars have begun to fall
    }
    eng::Engine& engine() override { return game_.engine(); }

private:
    puzzletest::PuzzleGame game_;
};

void openPanel(testsupport::TestGame& g) {
    eng::Node* button = g.find("settingsbutton");
    ASSERT_NE(button, nullptr);
    const eng::Point at = button->worldTransform().apply({button->contentWidth() / 2, button->contentHeight() / 2});
    g.engine().touch(eng::TouchPhase::Began, at.x, at.y);
    g.advance(100);
    g.engine().touch(eng::TouchPhase::Ended, at.x, at.y);
    g.advance(1500);
    eng::Node* save = g.find("savearrow");
    ASSERT_NE(save, nullptr);
    ASSERT_EQ(save->alpha, 1.0f) << "the settings panel is open";
}

void toParents(testsupport::TestGame& g) {
    g.engine().scenes().gotoScene("credits2", "crossfade");
    g.advance(1500);
    ASSERT_NE(g.find("morebanner"), nullptr) << "the parents' section is shown";
}

struct ScreenCase {
    const char* name;
    int width, height;
    bool wide;  // the AVX2 paths where the processor has them, else SSE2 alone
    std::function<std::unique_ptr<Screen>(int, int)> make;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

const auto title = [](int w, int h) { return std::make_unique<FromTheTitle>(w, h, nullptr); };
const auto panel = [](int w, int h) { return std::make_unique<FromTheTitle>(w, h, openPanel); };
const auto parents = [](int w, int h) { return std::make_unique<FromTheTitle>(w, h, toParents); };
auto live(int scene) {
    return [scene](int w, int h) { return std::make_unique<LiveScene>(scene, w, h); };
}

class ScreensRepaint : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScreensRepaint, EachFramePaintedWhereItChangedIsTheWholeFrame) {
    const ScreenCase& c = GetParam();
    if (c.wide && !eng::raster::hasWidePaths()) GTEST_SKIP() << "the processor has no AVX2";
    eng::raster::useWidePaths(c.wide);
    std::unique_ptr<Screen> screen = c.make(c.width, c.height);
    if (testing::Test::HasFatalFailure()) return;
    eng::Engine& e = screen->engine();
    const long long whole = static_cast<long long>(c.width) * c.height;
    e.render();  // the first frame, whole
    int changed = 0, partial = 0;
    constexpr int kFrames = 75;  // two and a half seconds, more than a bob's half
    for (int frame = 1; frame <= kFrames; ++frame) {
        e.step();
        e.render();
        const long long painted = e.renderer().lastPaintedPixels();
        changed += painted > 0 ? 1 : 0;
        partial += painted < whole ? 1 : 0;
        if (frame % 5 != 0) continue;
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::vector<std::uint32_t> fast = shown(e), reference = e.renderer().lastFramePaintedWhole();
        ASSERT_EQ(fast.size(), reference.size());
        size_t differ = 0;
        for (size_t i = 0; i < fast.size(); ++i) differ += fast[i] != reference[i];
        ASSERT_EQ(differ, 0u) << "pixels of the frame painted in parts differ from the frame painted whole";
    }
    eng::raster::useWidePaths(true);
    EXPECT_GT(changed, kFrames / 2) << "the screen plays on its own";
    EXPECT_EQ(partial, kFrames) << "every frame was painted only in part";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreensRepaint,
    testing::Values(ScreenCase{"title", 960, 640, true, title}, ScreenCase{"titleSSE2", 960, 640, false, title},
                    ScreenCase{"title1920", 1920, 1280, true, title}, ScreenCase{"panel", 960, 640, true, panel},
                    ScreenCase{"parents", 960, 640, true, parents},
                    ScreenCase{"parentsSSE2", 960, 640, false, parents},
                    ScreenCase{"parents1920", 1920, 1280, true, parents},
                    ScreenCase{"scene1", 960, 640, true, live(1)}, ScreenCase{"scene1SSE2", 960, 640, false, live(1)},
                    ScreenCase{"scene3", 960, 640, true, live(3)},
                    ScreenCase{"scene5", 960, 640, true, live(5)}, ScreenCase{"scene9", 960, 640, true, live(9)},
                    ScreenCase{"scene10at1920", 1920, 1280, true, live(10)},
                    ScreenCase{"scene11", 960, 640, true, live(11)}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
