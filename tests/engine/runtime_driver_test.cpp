// The scripted session driver: each command's effect on the engine, and errors.
#include "support/engine_fixture.hpp"

#include <eng/driver.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using enginetest::EngineTest;

class DriverTest : public EngineTest {
protected:
    std::vector<std::string> log;
    eng::ScriptResult run(const std::string& script) {
        std::istringstream in(script);
        eng::ScriptOptions o;
        o.outputDir = host.folder().string();
        return eng::runScript(engine(), in, o);
    }
    void watch(eng::Node* n, const std::string& name) {
        n->addTouch([this, name](eng::TouchEvent& e) {
            std::ostringstream s;
            s << name << " " << eng::phaseName(e.phase) << " " << e.x << "," << e.y << " @" << engine().frameCount();
            log.push_back(s.str());
            return true;
        });
    }
};

TEST_F(DriverTest, WaitsMoveTheVirtualClock) {
    auto r = run("# a comment\n\nwait 500ms\nwait 2 ticks\nwait 1.5s\nwait 100 ms  # trailing comment\n");
    ASSERT_TRUE(r.ok) << r.line << ": " << r.error;
    EXPECT_EQ(engine().frameCount(), 15u + 2 + 45 + 3);
}

TEST_F(DriverTest, TouchesTapsAndDragsReachTheObjects) {
    watch(host.rect(nullptr, 0, 0, 100, 100), "a");
    eng::Rect* b = host.rect(nullptr, 200, 0, 100, 100);
    b->addTouch([&](eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Began) engine().setFocus(b);
        log.push_back(std::string("b ") + eng::phaseName(e.phase) + " " + std::to_string(int(e.x)));
        return true;
    });
    auto r = run("tap 10 20\ntouch began 50 50\ntouch cancelled 60 60\ndrag 250 50 50 50 2\n");
    ASSERT_TRUE(r.ok) << r.line << ": " << r.error;
    EXPECT_EQ(log, (std::vector<std::string>{"a began 10,20 @0", "a ended 10,20 @1", "a began 50,50 @1",
                                             "a cancelled 60,60 @1", "b began 250", "b moved 150", "b moved 50",
                                             "b ended 50"}));
}

TEST_F(DriverTest, KeyGoesDownAndUp) {
    std::vector<std::string> keys;
    engine().addKeyListener([&](const eng::KeyEvent& k) {
        keys.push_back(k.keyName + (k.phase == eng::KeyPhase::Down ? " down" : " up"));
        return true;
    });
    ASSERT_TRUE(run("key back\n").ok);
    EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up"}));
}

TEST_F(DriverTest, DumpWritesTheTreeIntoTheOutputFolder) {
    host.rect(nullptr, 0, 0, 10, 10, "marker");
    auto r = run("dump tree.txt\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.written.size(), 1u);
    std::ifstream in(host.folder() / "tree.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), engine().dumpTree());
    EXPECT_NE(text.str().find("marker"), std::string::npos);
}

TEST_F(DriverTest, ScreenshotWritesAPng) {
    eng::Rect* r = host.rect(nullptr, 100, 60, 280, 200);
    r->fill = eng::Color{0.9f, 0.3f, 0.1f, 1};
    auto res = run("wait 1 ticks\nscreenshot shots/frame.png\n");
    EXPECT_FALSE(res.ok) << "a missing folder is an error, not a crash";
    std::filesystem::create_directories(host.folder() / "shots");
    res = run("screenshot shots/frame.png\n");
    ASSERT_TRUE(res.ok) << res.error;
    std::ifstream in(host.folder() / "shots" / "frame.png", std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

// A bad line stops the script there and says which line and why.
TEST_F(DriverTest, MalformedLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    } cases[] = {
        {"wait 10ms\njump 1 2\n", 2, "unknown command"},
        {"wait\n", 1, "wait takes a time"},
        {"wait 5 hours\n", 1, "unknown unit"},
        {"wait -5ms\n", 1, "not a time"},
        {"wait 1.5 ticks\n", 1, "whole"},
        {"touch pressed 1 2\n", 1, "unknown phase"},
        {"tap 1\n", 1, "usage: tap X Y"},
        {"tap 1 y\n", 1, "expected a number"},
        {"drag 1 2 3 4 0\n", 1, "steps"},
        {"dump\n", 1, "usage: dump"},
        {"dump no/such/folder/t.txt\n", 1, "could not write"},
    };
    for (const Case& c : cases) {
        auto r = run(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        EXPECT_EQ(r.line, c.line) << c.script;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.script << " -> " << r.error;
    }
    EXPECT_EQ(engine().frameCount(), 1u);  // only the first case's wait ran
}

}  // namespace
