#pragma once
// The cast alone over a headless game: a live scene's decorations built into a
// group of their own, without a puzzle around them, and a part found by name.
#include "scenes/cast/decorations.hpp"
#include "support/game_fixture.hpp"

#include <string>

namespace casttest {

// The cast keeps the scene it was built from: Built holds its own copy.
struct Built {
    testsupport::TestGame game;
    cast::livescene scene;
    eng::Group* group = nullptr;
    cast::decorations decor;
    explicit Built(const cast::livescene& d, const cast::catalogue& rigs = cast::catalogue::standard())
        : scene(d), decor(rigs) {
        game.make();
        group = game.engine().newGroup();
        decor.build(game.engine(), group, scene);
    }
    eng::Engine& engine() { return game.engine(); }
    eng::Image* part(const cast::kindname& kind, const std::string& name) {
        cast::builtkind* k = decor.find(kind);
        if (!k) return nullptr;
        cast::builtpart* p = k->find(name);
        return p ? p->object : nullptr;
    }
};

// The x of the centre of what an object shows (a sprite: its sheet's source
// box), wherever its anchor lies.
inline float shownx(const eng::Node& o) { return o.x + (0.5f - o.anchorX) * o.contentWidth() * o.xScale; }

}  // namespace casttest
