#include "scenes/puzzle/register.hpp"

#include "scenes/puzzle/puzzlescene.hpp"
#include "scenes/puzzles/definitions.hpp"

#include <memory>

void registerPuzzleScenes(app::AppContext& app) {
    for (const auto& [name, definition] : puzzles::alldefinitions()) {
        const puzzle::scenedefinition* def = definition;
        app.engine.scenes().registerScene(
            name, [&app, def] { return std::make_unique<puzzle::PuzzleScene>(app, *def); });
    }
}
