// Touch dispatch (z-order, consumption, visibility, focus, changes during
// dispatch) and key listeners.
#include "support/engine_fixture.hpp"

#include <eng/device.hpp>
#include <eng/scene.hpp>

#include <functional>
#include <memory>

#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using eng::TouchEvent;
using eng::TouchPhase;

// Touch tests share one pattern: handlers append to the log as they run, so comparing it checks
// who heard an event, in which order, and who did not.
class TouchTest : public EngineTest {
protected:
    std::vector<std::string> log;
    // A handler that logs "<name> <phase>" and consumes when told to.
    eng::TouchHandler logger(const std::string& name, bool consume = true) {
        // The name and the flag are captured by copy because the handler outlives this call.
        return [this, name, consume](TouchEvent& e) {
            log.push_back(name + " " + eng::phaseName(e.phase));
            return consume;
        };
    }
    // Each square is 100 x 100 with its corner at x, y, and later ones lie in front of earlier
    // ones under the same parent. The name is also what host.find() looks for.
    eng::Rect* square(const std::string& name, float x = 0, float y = 0, eng::Group* parent = nullptr) {
        return host.rect(parent, x, y, 100, 100, name);
    }
};

TEST_F(TouchTest, ReinsertingAnObjectBringsItToTheFrontForTouches) {
    eng::Rect* a = square("a");
    eng::Rect* b = square("b");
    a->addTouch(logger("a"));
    b->addTouch(logger("b"));
    host.tap(50, 50);
    // The square is on the stage already, so this only moves it to the end of the child list,
    // which is the front.
    engine().stage()->insert(a);
    host.tap(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "b ended", "a began", "a ended"}));
    EXPECT_EQ(engine().stage()->child(engine().stage()->numChildren() - 1), a);
}

TEST_F(TouchTest, UnconsumedTouchGoesOnBelowAndAConsumedOneStops) {
    eng::Rect* back = square("back");
    eng::Group* g = engine().newGroup();
    eng::Rect* mid = square("mid", 0, 0, g);
    eng::Rect* front = square("front", 50, 50);
    back->addTouch(logger("back"));
    mid->addTouch(logger("mid", false));
    mid->addTouch(logger("mid2", true));
    front->addTouch(logger("front", false));
    // The point 60,60 lies in all three squares. Front lets the touch go on, mid's first handler
    // does too, and mid's second consumes it, so back hears nothing. Handlers of one object run in
    // the order they were added.
    host.touch(TouchPhase::Began, 60, 60);
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "mid began", "mid2 began"}));
    log.clear();
    host.touch(TouchPhase::Moved, 10, 10);  // outside front, no focus: hit test again
    EXPECT_EQ(log, (std::vector<std::string>{"mid moved", "mid2 moved"}));
}

// Hidden objects, objects in hidden groups and objects at alpha 0 (or in a group
// at alpha 0) take no touches; what lies below gets them. A miss reaches nothing.
TEST_F(TouchTest, OnlyEffectivelyVisibleObjectsAboveZeroAlphaAreHit) {
    struct Case {
        const char* what;
        bool hidden, groupHidden;
        float alpha, groupAlpha;
        const char* expect;
    } cases[] = {
        {"plain", false, false, 1, 1, "front"},     {"hidden", true, false, 1, 1, "below"},
        {"group hidden", false, true, 1, 1, "below"}, {"alpha 0", false, false, 0, 1, "below"},
        {"group alpha 0", false, false, 1, 0, "below"}, {"faint", false, false, 0.01f, 0.5f, "front"},
    };
    // A new engine for each case keeps one case's objects from lying over the next one's.
    for (const Case& c : cases) {
        enginetest::HeadlessEngine h;
        std::string got;
        eng::Rect* below = h.rect(nullptr, 0, 0, 100, 100);
        below->addTouch([&](TouchEvent&) { got = "below"; return true; });
        eng::Group* g = h->newGroup();
        eng::Rect* front = h.rect(g, 0, 0, 100, 100);
        front->addTouch([&](TouchEvent&) { got = "front"; return true; });
        front->isVisible = !c.hidden;
        g->isVisible = !c.groupHidden;
        front->alpha = c.alpha;
        g->alpha = c.groupAlpha;
        h.tap(50, 50);
        // The faint case has a combined alpha of 0.01 * 0.5 = 0.005, which is still above zero and
        // so still hit.
        EXPECT_EQ(got, c.expect) << c.what;
        got.clear();
        h.tap(150, 150);
        EXPECT_EQ(got, "") << c.what;
    }
}

TEST_F(TouchTest, FocusSendsTheRestOfTheTouchToOneObjectWherever) {
    eng::Rect* below = square("below");
    eng::Rect* piece = square("piece", 200, 0);
    below->addTouch(logger("below"));
    piece->addTouch([&](TouchEvent& e) {
        log.push_back(std::string("piece ") + eng::phaseName(e.phase));
        // Focus is taken while the touch is down, so the later phases go to this square even at
        // 50,50, where only the other square lies.
        if (e.phase == TouchPhase::Began) engine().setFocus(e.target);
        return true;
    });
    host.touch(TouchPhase::Began, 250, 50);
    host.touch(TouchPhase::Moved, 50, 50);  // over "below" now
    host.touch(TouchPhase::Ended, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"piece began", "piece moved", "piece ended"}));
    EXPECT_EQ(engine().focus(), nullptr);  // focus lasts one touch
    log.clear();
    // The same point now reaches the square below, which shows that the next touch is hit-tested
    // afresh.
    host.tap(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"below began", "below ended"}));
}

TEST_F(TouchTest, FocusIsClearedWhenItsObjectIsDestroyed) {
    eng::Rect* below = square("below");
    eng::Rect* piece = square("piece");
    below->addTouch(logger("below"));
    piece->addTouch([&](TouchEvent& e) {
        if (e.phase == TouchPhase::Began) engine().setFocus(e.target);
        return true;
    });
    host.touch(TouchPhase::Began, 50, 50);
    EXPECT_EQ(engine().focus(), piece);
    // Destroying the holder gives the touch back to hit testing, so the square underneath hears
    // the move and the end although it never heard the beginning.
    piece->removeSelf();
    EXPECT_EQ(engine().focus(), nullptr);
    host.touch(TouchPhase::Moved, 50, 50);
    host.touch(TouchPhase::Ended, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"below moved", "below ended"}));
}

// A handler that removes itself, removes the next handler of its object,
// destroys the object below, or destroys its own object: none of the removed
// handlers runs, and nothing touches freed memory.
TEST_F(TouchTest, HandlersAndObjectsRemovedDuringDispatch) {
    eng::Rect* bottom = square("bottom");
    eng::Rect* victim = square("victim");
    eng::Rect* top = square("top");
    bottom->addTouch(logger("bottom"));
    victim->addTouch(logger("victim"));
    // The handlers capture these ids by reference, because an id is known only after addTouch has
    // returned and the handler needs it later.
    eng::HandlerId self = 0, next = 0;
    self = top->addTouch([&](TouchEvent& e) {
        log.push_back("self");
        top->removeTouch(self);
        top->removeTouch(next);
        // The dispatch has not reached this object yet, and it must be skipped when it would have
        // been next in line.
        if (e.phase == TouchPhase::Began) victim->removeSelf();
        return false;
    });
    next = top->addTouch(logger("next"));
    top->addTouch([&](TouchEvent& e) {
        log.push_back(std::string("killer ") + eng::phaseName(e.phase));
        // Destroys the object whose handler is running. The dispatch has to go on to the bottom
        // square without using the object again.
        if (e.phase == TouchPhase::Ended) top->removeSelf();
        return false;
    });
    host.touch(TouchPhase::Began, 50, 50);
    host.touch(TouchPhase::Ended, 50, 50);
    // In the first event the self handler removes itself and next, so only killer is left on top;
    // victim is gone and bottom hears the touch. In the second, killer runs alone before bottom.
    EXPECT_EQ(log, (std::vector<std::string>{"self", "killer began", "bottom began", "killer ended", "bottom ended"}));
    EXPECT_EQ(host.find("top"), nullptr);
}

TEST_F(TouchTest, HandlerAddedDuringDispatchWaitsForTheNextEvent) {
    eng::Rect* r = square("r");
    r->addTouch([&](TouchEvent& e) {
        log.push_back("first");
        // The new handler misses the began phase that added it and first hears the ended phase.
        if (e.phase == TouchPhase::Began) r->addTouch(logger("added"));
        return false;
    });
    host.touch(TouchPhase::Began, 50, 50);
    host.touch(TouchPhase::Ended, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "added ended"}));
}

TEST_F(TouchTest, OneTouchAtATimeWithItsStartPoint) {
    eng::Rect* r = square("r");
    std::vector<TouchEvent> seen;
    // Events are stored as copies so that they can be examined after the dispatch.
    r->addTouch([&](TouchEvent& e) { seen.push_back(e); return true; });
    host.touch(TouchPhase::Moved, 10, 10);  // no touch down: nothing
    host.touch(TouchPhase::Began, 10, 20);
    host.touch(TouchPhase::Began, 30, 30);  // a second finger: ignored
    host.touch(TouchPhase::Moved, 40, 50);
    host.touch(TouchPhase::Cancelled, 40, 50);
    host.touch(TouchPhase::Ended, 40, 50);  // the touch is over already
    // Three of the six calls arrive: the first began, the move and the cancel. This is an assert
    // because the lines after it index the vector.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[1].x, 40);
    // The start point is that of the first began, 10,20, and not the ignored one at 30,30.
    EXPECT_EQ(seen[1].xStart, 10);
    EXPECT_EQ(seen[1].yStart, 20);
    EXPECT_EQ(seen[2].phase, TouchPhase::Cancelled);
    EXPECT_EQ(seen[2].target, r);
}

// A scene's teardown in its own touch handler cancels the scene's animations:
// handlers run in the scope they were added in.
TEST_F(TouchTest, HandlerRunsInTheScopeItWasAddedIn) {
    eng::Engine& e = engine();
    eng::ScopeId scene = e.newScope();
    eng::Rect* r = square("r");
    eng::Rect* mover = square("mover", 300, 0);
    // Both the animation and the handler are made inside the scene's scope.
    e.inScope(scene, [&] {
        eng::Tween t;
        t.y = 200;
        t.time = 1000;
        e.animate(mover, t);
        r->addTouch([&](TouchEvent&) {
            e.cancelAllAnimations();
            return true;
        });
    });
    // The tap is sent from outside that scope. The cancel inside the handler finds the mover's
    // animation only because the handler runs in the scope it was added in; the tween's 1000 ms
    // are not over yet.
    host.tap(50, 50);
    EXPECT_FALSE(e.isAnimating(mover));
}

// What takes a touch from the scene while the finger is down. The object that
// holds the touch's focus hears a cancelled phase at the touch's last point;
// the rest of that finger's touch reaches nothing, and the next touch is a
// touch like any other.
struct Taking {
    const char* what;
    // Called once in the middle of a touch, with the button holding the focus.
    std::function<void(eng::Engine&)> take;
};

// GoogleTest finds this by its name and prints the description for a parameter instead of its raw
// bytes.
void PrintTo(const Taking& t, std::ostream* os) { *os << t.what; }

class TouchTaken : public ::testing::TestWithParam<Taking> {};

TEST_P(TouchTaken, TheHolderHearsCancelledAndTheRestOfTheTouchReachesNothing) {
    enginetest::HeadlessEngine h;
    eng::Engine& e = h.engine();
    // Registered for every case, though only the scene change goes to it.
    e.scenes().registerScene("next", [&e] {
        struct Empty : eng::Scene {
            explicit Empty(eng::Engine& engine) : engine(engine) {}
            eng::Group* create() override { return engine.newGroup(); }
            eng::Engine& engine;
        };
        return std::make_unique<Empty>(e);
    });
    std::vector<std::string> log;
    eng::Rect* button = h.rect(nullptr, 0, 0, 100, 100, "button");
    eng::Rect* other = h.rect(nullptr, 200, 0, 100, 100, "other");
    button->addTouch([&](TouchEvent& ev) {
        log.push_back(std::string("button ") + eng::phaseName(ev.phase) + " " + std::to_string(int(ev.x)));
        // Holding the focus makes the button the one object that must hear the cancel.
        if (ev.phase == TouchPhase::Began) e.setFocus(button);
        return true;
    });
    other->addTouch([&](TouchEvent& ev) {
        log.push_back(std::string("other ") + eng::phaseName(ev.phase));
        return true;
    });
    h.touch(TouchPhase::Began, 50, 50);
    h.touch(TouchPhase::Moved, 60, 50);
    GetParam().take(e);
    // The cancel carries x = 60, the last move's position, since the taking itself has no point of
    // its own.
    EXPECT_EQ(log, (std::vector<std::string>{"button began 50", "button moved 60", "button cancelled 60"}));
    EXPECT_EQ(e.focus(), nullptr);
    log.clear();
    // This point is over the other square, so a touch that was merely released from its holder
    // would be heard there.
    h.touch(TouchPhase::Moved, 250, 50);
    h.touch(TouchPhase::Ended, 250, 50);
    EXPECT_TRUE(log.empty()) << "the taken touch reaches nothing, not even what lies under it";
    // An open alert would take the tap below as well, so it is closed first.
    e.alerts().closeFront();
    // Long enough for the crossfade to finish, because touches are swallowed while a scene change
    // runs.
    e.advance(1100);  // a scene change has ended
    h.tap(250, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"other began", "other ended"}));
}

// Makes one test per entry, so each way of taking the touch is run against a fresh engine.
INSTANTIATE_TEST_SUITE_P(
    ByWhatTakesIt, TouchTaken,
    ::testing::Values(Taking{"an alert opens", [](eng::Engine& e) { e.alerts().show("Exit App", "", {"NO", "YES"}, {}); }},
                      Taking{"a scene change begins", [](eng::Engine& e) { e.scenes().gotoScene("next", "crossfade"); }},
                      Taking{"the window loses focus", [](eng::Engine& e) { e.cancelTouch(); }}));

TEST_F(TouchTest, FocusMovedToAnotherObjectCancelsTheTouchForTheFirst) {
    eng::Rect* a = square("a");
    eng::Rect* b = square("b", 200, 0);
    a->addTouch([&](TouchEvent& ev) {
        log.push_back(std::string("a ") + eng::phaseName(ev.phase));
        if (ev.phase == TouchPhase::Began) engine().setFocus(a);
        return true;
    });
    b->addTouch(logger("b"));
    host.touch(TouchPhase::Began, 50, 50);
    // Called between events and outside any handler. From here b is the holder, and it hears the
    // move to 60,50 although it starts at x = 200.
    engine().setFocus(b);  // a timer, say, hands the touch to b
    host.touch(TouchPhase::Moved, 60, 50);
    host.touch(TouchPhase::Ended, 60, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a cancelled", "b moved", "b ended"}));
    // Releasing the focus, or taking it for the first time, cancels nothing.
    log.clear();
    host.touch(TouchPhase::Began, 50, 50);
    // The touch stays alive without a holder. Its end is hit-tested at 50,50, where a lies, so a
    // hears a normal end and no cancel.
    engine().setFocus(nullptr);
    host.touch(TouchPhase::Ended, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a ended"}));
}

TEST_F(TouchTest, AHandlerThatMovesTheFocusOrShowsAnAlertCancelsOnceItHasReturned) {
    eng::Rect* a = square("a");
    eng::Rect* b = square("b", 200, 0);
    int moves = 0;
    a->addTouch([&](TouchEvent& ev) {
        log.push_back(std::string("a ") + eng::phaseName(ev.phase));
        if (ev.phase == TouchPhase::Began) engine().setFocus(a);
        // The counter goes up only for moves, since the phase is tested first. The first move
        // hands the focus to b.
        if (ev.phase == TouchPhase::Moved && ++moves == 1) engine().setFocus(b);
        if (ev.phase == TouchPhase::Moved && moves == 2) engine().alerts().show("x", "", {"OK"}, {});
        return true;
    });
    b->addTouch([&](TouchEvent& ev) {
        log.push_back(std::string("b ") + eng::phaseName(ev.phase));
        if (ev.phase == TouchPhase::Moved) engine().alerts().show("x", "", {"OK"}, {});
        return true;
    });
    host.touch(TouchPhase::Began, 50, 50);
    host.touch(TouchPhase::Moved, 55, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a moved", "a cancelled"}));
    // Again far from b's square, so it arrives there through the focus alone. The alert that b
    // opens then takes the touch, b hears the cancel, and the focus ends up empty.
    host.touch(TouchPhase::Moved, 56, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a moved", "a cancelled", "b moved", "b cancelled"}));
    EXPECT_EQ(engine().focus(), nullptr);
}

TEST_F(TouchTest, WithNoHolderTheObjectsUnderTheTouchHearTheCancel) {
    eng::Rect* below = square("below");
    below->addTouch(logger("below"));
    host.touch(TouchPhase::Began, 50, 50);
    // No handler has set a focus here, so the cancel goes to what is hit at the touch's point. The
    // end that follows is dropped, as the touch is already over.
    engine().alerts().show("x", "", {"OK"}, {});
    host.touch(TouchPhase::Ended, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"below began", "below cancelled"}));
    engine().cancelTouch();  // no touch: nothing
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EngineTest, KeyListenersInOrderUntilOneConsumes) {
    std::vector<std::string> log;
    eng::ListenerId second = 0;
    engine().addKeyListener([&](const eng::KeyEvent& k) {
        log.push_back("first " + k.keyName);
        return false;
    });
    // The id is kept so that this listener can be removed later. It consumes only the back key
    // going down, so the same key going up passes on to the third listener.
    second = engine().addKeyListener([&](const eng::KeyEvent& k) {
        log.push_back("second");
        return k.keyName == "back" && k.phase == eng::KeyPhase::Down;
    });
    engine().addKeyListener([&](const eng::KeyEvent&) {
        log.push_back("third");
        return false;
    });
    // The result tells whether some listener consumed the key.
    EXPECT_TRUE(engine().key("back", eng::KeyPhase::Down));
    EXPECT_FALSE(engine().key("back", eng::KeyPhase::Up));
    engine().removeKeyListener(second);
    EXPECT_FALSE(engine().key("a", eng::KeyPhase::Down));
    // The first key stops at the second listener, the second key passes all three, and the last
    // one finds only the first and the third.
    EXPECT_EQ(log, (std::vector<std::string>{"first back", "second", "first back", "second", "third", "first a",
                                             "third"}));
}

}  // namespace
