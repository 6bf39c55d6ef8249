#pragma once
// Helpers for the tests of the live scene and of leaving: scripted random
// draws by range, solving the puzzle piece by piece, and reading the scene
// group's order by object name.
#include "puzzle_fixture.hpp"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace puzzletest {

// Draws answered from one queue per range (lo, hi); an empty queue answers lo,
// which makes no star (lo 1 of 1..10) and hits no idle roll (1 of 1..40).
struct ScriptedDraws {
    std::map<std::pair<int, int>, std::deque<int>> queues;
    std::vector<std::pair<int, int>> asked;
    void push(int lo, int hi, std::initializer_list<int> values) {
        for (int v : values) queues[{lo, hi}].push_back(v);
    }
    int operator()(int lo, int hi) {
        asked.emplace_back(lo, hi);
        auto& q = queues[{lo, hi}];
        if (q.empty()) return lo;
        int v = q.front();
        q.pop_front();
        return v;
    }
};

// Installs `draws` as the scene's random source (the object must outlive the scene).
inline void script(PuzzleGame& g, ScriptedDraws& draws) {
    g.scene().scripteddraws = [&draws](int lo, int hi) { return draws(lo, hi); };
}

// Carries every unplaced piece but the last `leave` onto its place.
inline void solve(PuzzleGame& g, int leave = 0) {
    for (;;) {
        std::vector<int> tray = g.traypieces();
        if (static_cast<int>(tray.size()) <= leave) return;
        const int k = tray.front();
        g.drag(k, g.state().targetx[k], g.state().targety[k]);
        g.frames(1);
    }
}

// Takes the last tray piece and carries it onto its place, stopping before the release.
inline int carrylast(PuzzleGame& g) {
    std::vector<int> tray = g.traypieces();
    EXPECT_EQ(tray.size(), 1u);
    const int k = tray.front();
    eng::Node* p = g.piece(k);
    g.began(p->x, p->y);
    g.frames(1);
    g.moved(g.state().targetx[k], g.state().targety[k]);
    g.frames(1);
    return k;
}

// The setup of puzzle scene `scene` ("puzzle4" for 4) at a piece count and a window size.
inline SceneSetup scenesetup(int scene, int pieces = 9, int width = 960, int height = 640) {
    SceneSetup setup;
    setup.definition = puzzles::finddefinition("puzzle" + std::to_string(scene));
    if (!setup.definition) throw std::runtime_error("no definition of puzzle" + std::to_string(scene));
    setup.pieces = pieces;
    setup.windowWidth = width;
    setup.windowHeight = height;
    return setup;
}

// A part of the live scene by its object's name ("heroship.hull"), or null.
inline eng::Image* livepart(PuzzleGame& g, const std::string& name) {
    const size_t dot = name.find('.');
    cast::builtkind* k = g.scene().decor().find(name.substr(0, dot));
    cast::builtpart* p = k && dot != std::string::npos ? k->find(name.substr(dot + 1)) : nullptr;
    return p ? p->object : nullptr;
}

// Solves the puzzle and stops at the last snap, before any celebration frame.
inline void complete(PuzzleGame& g) {
    solve(g, 1);
    const int k = carrylast(g);
    g.ended(g.state().targetx[k], g.state().targety[k]);
    ASSERT_TRUE(g.state().celebrating);
}

// The bob's first two halves and the drift over them: the waves move by their
// set's amounts and back, the ship and what rides it 5 down and back while
// drifting 0.1 a frame, a shark 2 up and back while drifting 0.05; what is
// still neither bobs nor drifts.
struct BobDriftCase {
    int scene;
    std::vector<std::pair<const char*, float>> waves;  // each image's move in the first half
    std::vector<cast::kindname> rocking;                // bob 5 with the ship and drift 0.1
    std::vector<cast::kindname> against;               // bob 2 the other way and drift 0.05
    std::vector<cast::kindname> still;                  // neither bob nor drift
};

inline void PrintTo(const BobDriftCase& c, std::ostream* os) { *os << "puzzle" << c.scene; }

inline void checkbobanddrift(const BobDriftCase& c) {
    PuzzleGame g(scenesetup(c.scene));
    struct Start {
        eng::Image* o;
        float x, y;
    };
    auto starts = [&](const std::vector<cast::kindname>& kindlist) {
        std::vector<Start> out;
        for (const cast::kindname& kind : kindlist)
            for (const cast::builtpart& p : g.scene().decor().find(kind)->parts)
                out.push_back({p.object, p.object->x, p.object->y});
        return out;
    };
    const std::vector<Start> rocking = starts(c.rocking), against = starts(c.against), still = starts(c.still);
    std::vector<float> wavex, wavey;
    for (const auto& [image, move] : c.waves) {
        wavex.push_back(livepart(g, std::string("waves.") + image)->x);
        wavey.push_back(livepart(g, std::string("waves.") + image)->y);
    }
    complete(g);
    // 2200 ms are 66 celebration frames.
    for (int half = 1; half <= 2; ++half) {
        g.frames(66);
        const float down = half == 1 ? 1.f : 0.f;
        for (size_t i = 0; i < c.waves.size(); ++i) {
            eng::Image* w = livepart(g, std::string("waves.") + c.waves[i].first);
            EXPECT_NEAR(w->y, wavey[i] + down * c.waves[i].second, 1e-3) << w->name << " half " << half;
            EXPECT_FLOAT_EQ(w->x, wavex[i]) << w->name;
        }
        for (const Start& s : rocking) {
            EXPECT_NEAR(s.o->y, s.y + down * 5, 1e-3) << s.o->name << " half " << half;
            EXPECT_NEAR(s.o->x, s.x + 66 * half * 0.1f, 0.01) << s.o->name;
        }
        for (const Start& s : against) {
            EXPECT_NEAR(s.o->y, s.y - down * 2, 1e-3) << s.o->name << " half " << half;
            EXPECT_NEAR(s.o->x, s.x + 66 * half * 0.05f, 0.01) << s.o->name;
        }
    }
    for (const Start& s : still) {
        EXPECT_FLOAT_EQ(s.o->x, s.x) << s.o->name;
        EXPECT_FLOAT_EQ(s.o->y, s.y) << s.o->name;
        EXPECT_FALSE(g.engine().isAnimating(s.o)) << s.o->name;
    }
    g.frames(33);
    EXPECT_EQ(g.scene().decor().bobhalves(), 3) << "two halves done, the third under way";
}

// Names of the scene group's objects, back to front.
inline std::vector<std::string> order(PuzzleGame& g) {
    std::vector<std::string> out;
    eng::Group* group = g.state().scenegroup;
    for (size_t i = 0; i < group->numChildren(); ++i) out.push_back(group->child(i)->name);
    return out;
}

inline std::vector<std::string> tail(const std::vector<std::string>& all, size_t count) {
    return {all.end() - static_cast<long>(std::min(count, all.size())), all.end()};
}

// One celebration frame's idle rolls in a scene: the draws answered by range,
// the ranges asked in order (the star's chance first, then a roll per shown
// animal and at once a pick for each roll that hits), and the parts by name
// that the picks set playing and those left still.
struct IdleFrame {
    int scene;
    std::vector<std::pair<std::pair<int, int>, std::vector<int>>> answers;
    std::vector<std::pair<int, int>> asked;
    std::vector<const char*> playing, notplaying;
};

// Plays the scene to its celebration and checks the frame; a further frame
// without hits draws the rolls alone.
inline void expectidleframe(const IdleFrame& c) {
    SCOPED_TRACE("puzzle" + std::to_string(c.scene));
    PuzzleGame g(scenesetup(c.scene));
    complete(g);
    ScriptedDraws draws;
    for (const auto& [range, values] : c.answers)
        for (int v : values) draws.queues[range].push_back(v);
    script(g, draws);
    g.frames(1);
    EXPECT_EQ(draws.asked, c.asked);
    auto sprite = [&](const char* name) { return dynamic_cast<eng::Sprite*>(livepart(g, name)); };
    for (const char* name : c.playing) EXPECT_TRUE(sprite(name)->isPlaying()) << name;
    for (const char* name : c.notplaying) EXPECT_FALSE(sprite(name)->isPlaying()) << name;
    // The star's chance and the rolls draw from ranges of 10 and more, the picks from 2 or 3.
    std::vector<std::pair<int, int>> rollsonly;
    for (const auto& range : c.asked)
        if (range.second >= 10) rollsonly.push_back(range);
    draws.asked.clear();
    g.frames(1);
    EXPECT_EQ(draws.asked, rollsonly);
}

// A silent stand-in for the title to leave to: the title brings in sounds of
// its own, and what counts is that nothing of the puzzle scene sounds after its
// teardown.
class QuietTitle : public eng::Scene {
public:
    explicit QuietTitle(eng::Engine& engine) : engine_(engine) {}
    eng::Group* create() override { return engine_.newGroup(); }

private:
    eng::Engine& engine_;
};

inline std::vector<std::string> calls(eng::Engine& engine) {
    std::vector<std::string> out;
    for (const eng::testaudio::Call& c : eng::testaudio::calls(engine.audio())) {
        std::string line = c.what;
        if (!c.file.empty()) line += " " + c.file;
        if (c.what == "play") line += " ch=" + std::to_string(c.channel) + " loops=" + std::to_string(c.loops);
        if (c.what == "volume") line += " ch=" + std::to_string(c.channel) + " " + std::to_string(c.value).substr(0, 3);
        out.push_back(line);
    }
    return out;
}

}  // namespace puzzletest
