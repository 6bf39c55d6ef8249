// Alerts: the game goes on behind them, they take every touch while shown, a
// button acts on a tap that goes down and up on it, the back key closes the front
// one without a click, answers never reach a scene that has gone, and they are
// drawn above every scene.
#include "../../engine/src/services/alerts_impl.hpp"
#include "display_test_support.hpp"

#include <eng/device.hpp>
#include <eng/testalerts.hpp>

#include <gtest/gtest.h>

using displaytest::DisplayHost;
using displaytest::Rgba;

namespace {

class ServicesAlerts : public ::testing::Test {
protected:
    DisplayHost host;
    eng::Alerts& alerts() { return host->alerts(); }
    eng::Point button(int n) { return eng::detail::alertButtonCentre(alerts(), n); }
    void tap(eng::Point p) { host.tap(p.x, p.y); }
};

}  // namespace

TEST_F(ServicesAlerts, TheGameGoesOnBehindAnAlert) {
    int ticks = 0, fired = 0;
    host->addFrameListener([&] { ++ticks; });
    host->after(100, [&] { ++fired; });
    eng::Rect* r = host.rect(nullptr, 0, 0, 10, 10);
    eng::Tween move;
    move.x = 100.0f;
    move.time = 300;
    host->animate(r, move);
    std::vector<int> answers;
    alerts().show("Exit App", "Would you like to leave the app?", {"NO", "YES"},
                  [&](int b) { answers.push_back(b); });
    EXPECT_TRUE(alerts().isShowing());
    host->advance(400);
    EXPECT_GE(ticks, 12);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(alerts().isShowing());
}

TEST_F(ServicesAlerts, ButtonsActOnATapThatStaysOnThemAndTouchesNeverPassThrough) {
    std::vector<eng::TouchPhase> below;
    eng::Rect* under = host.rect(nullptr, 0, 0, 480, 320, "under");
    under->addTouch([&](eng::TouchEvent& e) {
        below.push_back(e.phase);
        return true;
    });
    std::vector<int> answers;
    alerts().show("Enjoying Saltwillow?", "Please support us", {"Rate This App", "Remind Me Later", "No, Thanks"},
                  [&](int b) { answers.push_back(b); });
    // Labels this long do not fit side by side: the buttons stand one under the other.
    eng::Point one = button(1), two = button(2), three = button(3);
    EXPECT_FLOAT_EQ(one.x, two.x);
    ASSERT_LT(one.y, two.y);
    ASSERT_LT(two.y, three.y);
    EXPECT_EQ(button(4).x, -1);

    host.tap(5, 5);  // outside the panel
    host.touch(eng::TouchPhase::Began, one.x, one.y);
    host.touch(eng::TouchPhase::Ended, two.x, two.y);  // slid from one button to another
    host.touch(eng::TouchPhase::Began, two.x, two.y);
    host.touch(eng::TouchPhase::Cancelled, two.x, two.y);
    host->step();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(alerts().isShowing());
    EXPECT_TRUE(below.empty()) << "a touch reached the scene under the alert";

    tap(two);
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_TRUE(answers.empty()) << "the answer comes as its own event";
    host->step();
    EXPECT_EQ(answers, std::vector<int>{2});
    host.tap(5, 5);
    EXPECT_EQ(below.size(), 2u) << "touches reach the scene again";
}

TEST_F(ServicesAlerts, TheBackKeyClosesTheFrontAlertWithoutAClick) {
    std::vector<std::pair<int, int>> answers;  // (alert, button)
    alerts().show("First", "", {"OK"}, [&](int b) { answers.push_back({1, b}); });
    alerts().show("Second", "", {"NO", "YES"}, [&](int b) { answers.push_back({2, b}); });
    EXPECT_EQ(alerts().count(), 2);
    EXPECT_LT(button(1).x, button(2).x) << "short labels stand side by side";
    EXPECT_FLOAT_EQ(button(1).y, button(2).y);
    int listenerSaw = 0;
    host->addKeyListener([&](const eng::KeyEvent&) {
        ++listenerSaw;
        return true;
    });
    EXPECT_TRUE(host->key("back", eng::KeyPhase::Down));
    EXPECT_EQ(alerts().count(), 1);
    EXPECT_TRUE(host->key("back", eng::KeyPhase::Up));  // the first alert still shows: still its key
    EXPECT_EQ(listenerSaw, 0);
    host->step();
    EXPECT_EQ(answers, (std::vector<std::pair<int, int>>{{2, 0}}));
    // The first alert is in front now; its only button answers it.
    tap(button(1));
    host->step();
    EXPECT_EQ(answers, (std::vector<std::pair<int, int>>{{2, 0}, {1, 1}}));
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_TRUE(host->key("back", eng::KeyPhase::Down));  // the game's listener now
    EXPECT_EQ(listenerSaw, 1);
    // Every alert shown, texts as given.
    ASSERT_EQ(eng::testalerts::shown(host.engine()).size(), 2u);
    EXPECT_EQ(eng::testalerts::shown(host.engine())[1].title, "Second");
    EXPECT_EQ(eng::testalerts::shown(host.engine())[1].buttons, (std::vector<std::string>{"NO", "YES"}));
}

TEST_F(ServicesAlerts, AnAnswerNeverReachesASceneThatHasGone) {
    bool answered = false;
    eng::ScopeId scene = host->newScope();
    host->inScope(scene, [&] { alerts().show("Title", "Message", {"OK"}, [&](int) { answered = true; }); });
    tap(button(1));
    host->dropScope(scene);
    host->advance(100);
    EXPECT_FALSE(answered);
    // One shown by the app (start-up's rating prompt) is answered whatever scene shows.
    alerts().show("Title", "Message", {"OK"}, [&](int) { answered = true; });
    scene = host->newScope();
    host->inScope(scene, [&] { eng::testalerts::press(host.engine(), 1); });
    host->dropScope(scene);
    host->step();
    EXPECT_TRUE(answered);
}

TEST_F(ServicesAlerts, AlertsAreDrawnAboveEveryScene) {
    eng::Group* scene = host->newGroup();
    eng::Rect* back = host.rect(scene, 0, 0, 480, 320);
    back->fill = {1, 0, 0, 1};
    const Rgba before = host.pixel(5, 5);
    alerts().show("Enjoying Saltwillow?",
                  "Please support us and encourage continued updates by rating it on the app store",
                  {"Rate This App", "Remind Me Later", "No, Thanks"}, nullptr);
    // A scene object raised later still lies under the alert.
    eng::Rect* front = host.rect(scene, 0, 0, 480, 320);
    front->fill = {0, 0, 1, 1};
    const eng::Point b = button(2);
    const Rgba dimmed = host.pixel(5, 5);
    EXPECT_LT(dimmed.b, 200) << "the scene around the alert is dimmed";
    EXPECT_GT(dimmed.b, 60);
    EXPECT_EQ(before.r, 255);
    const Rgba panel = host.pixel(93, static_cast<int>(b.y) - 25);  // near the left edge, clear of text
    EXPECT_GT(panel.r, 200);
    EXPECT_GT(panel.g, 200) << "the panel is drawn over the scene";
    ASSERT_TRUE(host->screenshot((host.folder() / "alert.png").string()));
    if (const char* keep = std::getenv("SERVICES_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(host.folder() / "alert.png", std::filesystem::path(keep) / "alert.png",
                                   std::filesystem::copy_options::overwrite_existing);
}
