/*
 * Validates a definition, then hands the scene manager a factory that constructs a new PuzzleScene
 * each time it runs.
 */
#include "scenes/puzzle/register.hpp"

#include "scenes/puzzle/puzzlescene.hpp"

#include <memory>

namespace puzzle {

void registerPuzzleScene(app::AppContext& app, const std::string& name, const scenedefinition& definition,
                         const cast::catalogue& rigs) {
    const std::vector<std::string> problems = validatedefinition(definition, rigs);
    if (!problems.empty()) {
        std::string message = "scene " + name + ": ";
        for (size_t i = 0; i < problems.size(); ++i) message += (i ? "; " : "") + problems[i];
        throw baddefinition(message);
    }
    // The factory runs after this call has returned, so it captures pointers; each PuzzleScene
    // copies the definition when it is constructed.
    const scenedefinition* def = &definition;
    const cast::catalogue* catalogue = &rigs;
    app.engine.scenes().registerScene(
        name, [&app, def, catalogue] { return std::make_unique<PuzzleScene>(app, *def, *catalogue); });
}

}  // namespace puzzle
