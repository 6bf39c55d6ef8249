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
