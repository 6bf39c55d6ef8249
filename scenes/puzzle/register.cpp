#include "scenes/puzzle/register.hpp"

#include "scenes/puzzle/puzzlescene.hpp"

#include <memory>

namespace puzzle {

void registerPuzzleScene(app::AppContext& app, const std::string& name, const scenedefinition& definition) {
    const scenedefinition* def = &definition;
    app.engine.scenes().registerScene(name, [&app, def] { return std::make_unique<PuzzleScene>(app, *def); });
}

}  // namespace puzzle
