#pragma once
// What the whole-visit tests share: the folder their screenshots go to
// ($SKALLOWIN_SHOTS, or one under the temporary folder) and a finger that
// carries a piece of the puzzle of nine onto its place.
#include "scenes/puzzle/pieces.hpp"
#include "support/game_fixture.hpp"

#include <eng/engine.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace sessiontest {

inline std::filesystem::path shots() {
    const char* dir = std::getenv("SKALLOWIN_SHOTS");
    std::filesystem::path p = dir ? dir : std::filesystem::temp_directory_path() / "skallowin-shots";
    std::filesystem::create_directories(p);
    return p;
}

// Renders the stage into shots()/file.
inline void shoot(eng::Engine& engine, const std::string& file) {
    engine.render();
    EXPECT_TRUE(engine.screenshot((shots() / file).string())) << file;
}

// Takes piece k where it lies, carries it in two steps onto its place in the
// puzzle of nine and lets go, a tenth of a second between touches; `held` runs
// just before the finger lifts. True when the piece stands on its place.
inline bool carry(testsupport::TestGame& game, int k, const std::function<void()>& held = {}) {
    eng::Engine& engine = game.engine();
    eng::Node* piece = game.find("piece" + std::to_string(k));
    if (!piece) {
        ADD_FAILURE() << "no piece " << k;
        return false;
    }
    const auto& row = puzzle::piecetable(9)[static_cast<size_t>(k - 1)];
    const float tx = row.targetx, ty = row.targety;
    engine.touch(eng::TouchPhase::Began, piece->x, piece->y);
    game.advance(100);
    engine.touch(eng::TouchPhase::Moved, (piece->x + tx) / 2, (piece->y + ty) / 2);
    game.advance(100);
    engine.touch(eng::TouchPhase::Moved, tx, ty);
    game.advance(100);
    if (held) held();
    engine.touch(eng::TouchPhase::Ended, tx, ty);
    game.advance(100);
    return piece->x == tx && piece->y == ty;
}

}  // namespace sessiontest
