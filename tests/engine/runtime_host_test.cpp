// The window host's events: mouse as touch without SDL's made-up duplicates,
// fingers, Escape and Android's back key as "back", and quitting.
#include "support/engine_fixture.hpp"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

// Builds SDL events by hand, pushes them on SDL's queue and lets the engine read them, so the code
// under test is the path from raw event to touch or key handler. The handlers on a full-stage
// rectangle and on the engine append strings to a shared log, which each input test compares after
// a single step. Events must therefore be pushed before the step, in the order a user would cause
// them. A separate test at the end checks how the stage size in the configuration sets the content
// scale.
class WindowHostTest : public ::testing::Test {
protected:
    // SDL's dummy video driver unless the environment names another.
    struct DummyVideo {
        // Members are initialised in declaration order, so this hint is set before the host below
        // is constructed. It has to stay above it, since SDL reads the hint when its video starts.
        DummyVideo() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }
    } dummyVideo_;
    // A window host (on SDL's dummy video driver under the tests) of 960 x 640
    // pixels: two pixels per content unit, no margins.
    enginetest::HeadlessEngine host{[](eng::HostConfig& c) {
        c.headless = false;
        c.windowWidth = 960;
        c.windowHeight = 640;
    }};
    std::vector<std::string> log;

    void SetUp() override {
        // SDL's queue belongs to the whole process, so events from opening the window or from an
        // earlier test could still be in it. Pumping first brings pending ones into the queue,
        // where the flush then drops them.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Covers the whole 480 x 320 stage, so a point inside the window cannot miss it.
        eng::Rect* r = host.rect(nullptr, 0, 0, 480, 320);
        r->addTouch([this](eng::TouchEvent& e) {
            log.push_back(std::string(eng::phaseName(e.phase)) + " " + std::to_string(int(e.x)) + "," +
                          std::to_string(int(e.y)));
            return true;
        });
        host->addKeyListener([this](const eng::KeyEvent& k) {
            log.push_back("key " + k.keyName + (k.phase == eng::KeyPhase::Down ? " down" : " up"));
            return true;
        });
    }
    Uint32 windowID() {
        SDL_Window* w = SDL_GetMouseFocus();
        // With no window under the mouse the id falls back to 1.
        return w ? SDL_GetWindowID(w) : 1;
    }
    // Positions are in window pixels, so the log shows half of them. The which argument names the
    // mouse; SDL_TOUCH_MOUSEID there marks an event SDL made from a finger.
    void mouseButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowID();
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void mouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowID();
        e.motion.which = which;
        // Says the left button is held during the motion, which makes it a drag.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // Positions are fractions of the window from 0 to 1, unlike the mouse's pixels: 0.25 across is
    // 0.25 * 480 = 120 content units.
    void finger(Uint32 type, float fx, float fy, SDL_TouchID touch = 7, SDL_FingerID id = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = fx;
        e.tfinger.y = fy;
        e.tfinger.windowID = windowID();
        SDL_PushEvent(&e);
    }
    void keyEvent(bool down, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        e.key.windowID = windowID();
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowHostTest, MouseActsAsTouchAndSyntheticDuplicatesAreSkipped) {
    mouseButton(true, 200, 100);
    mouseMove(300, 120);
    mouseMove(310, 130, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of a finger
    finger(SDL_FINGERMOTION, 0.9f, 0.9f, SDL_MOUSE_TOUCHID);  // SDL's finger copy of the mouse
    mouseButton(false, 300, 120);
    // One step handles the whole queue. Had the two copies got through, the log would also hold
    // moves to 155,65 and to about 432,288.
    host->step();
    EXPECT_EQ(log, (std::vector<std::string>{"began 100,50", "moved 150,60", "ended 150,60"}));
}

TEST_F(WindowHostTest, OneFingerIsOneTouch) {
    finger(SDL_FINGERDOWN, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 0.1f, 0.1f, 7, 2);  // a second finger is not followed
    finger(SDL_FINGERMOTION, 0.1f, 0.1f, 7, 2);
    finger(SDL_FINGERMOTION, 0.25f, 0.5f);
    finger(SDL_FINGERUP, 0.25f, 0.5f);
    host->step();
    // The second finger's points would have shown up as 48,32.
    EXPECT_EQ(log, (std::vector<std::string>{"began 240,160", "moved 120,160", "ended 120,160"}));
}

TEST_F(WindowHostTest, EscapeAndAndroidsBackKeyAreBackAndRepeatsAreSkipped) {
    keyEvent(true, SDLK_ESCAPE);
    keyEvent(true, SDLK_ESCAPE, true);
    keyEvent(false, SDLK_ESCAPE);
    keyEvent(true, SDLK_AC_BACK);
    keyEvent(true, SDLK_a);
    host->step();
    // The repeated Escape leaves no entry, both back keys share one name, and an ordinary key
    // keeps its own.
    EXPECT_EQ(log, (std::vector<std::string>{"key back down", "key back up", "key back down", "key a down"}));
}

TEST_F(WindowHostTest, QuitEventEndsTheRun) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    host->run();  // returns once the quit event is seen
    EXPECT_TRUE(host->quitRequested());
}

}  // namespace

namespace {

TEST(RuntimeHostStage, TheStageSizeComesFromTheHostConfiguration) {
    struct Case {
        float stageWidth, stageHeight;
        float contentScale;
    };
    // The scale is content units per window pixel: 400 / 800 = 0.5 and 800 / 800 = 1. A stage of 0
    // x 0 takes the window's size, which again gives 1.
    for (const Case c : {Case{400, 300, 0.5f}, Case{800, 600, 1}, Case{0, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.stageWidth) + " x " + std::to_string(c.stageHeight));
        enginetest::HeadlessEngine host{[&](eng::HostConfig& h) {
            h.windowWidth = 800;
            h.windowHeight = 600;
            h.stageWidth = c.stageWidth;
            h.stageHeight = c.stageHeight;
        }};
        EXPECT_FLOAT_EQ(host->contentScale(), c.contentScale);
        if (c.stageWidth == 0) {
            EXPECT_FLOAT_EQ(host->config().stageWidth, 800) << "no stage given: the window's";
        }
    }
}

}  // namespace
