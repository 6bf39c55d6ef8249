#pragma once
// Registers one puzzle scene with the scene manager: the puzzle engine run over
// `definition`, built afresh on every visit. The definition (and the catalogue)
// must outlive the game.
#include "app/context.hpp"
#include "scenes/cast/catalogue.hpp"
#include "scenes/puzzle/definition.hpp"

#include <stdexcept>
#include <string>

namespace puzzle {

// A scene definition the cast would build wrongly, found when it is registered.
class baddefinition : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checks the definition against the catalogue first: a bad one throws
// `baddefinition` naming the scene and every problem, and nothing is registered.
void registerPuzzleScene(app::AppContext& app, const std::string& name, const scenedefinition& definition,
                         const cast::catalogue& rigs = cast::catalogue::standard());

}  // namespace puzzle
