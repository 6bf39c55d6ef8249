#pragma once
// Registers one puzzle scene with the scene manager: the puzzle engine run over
// `definition`, built afresh on every visit. The definition must outlive the game.
#include "app/context.hpp"
#include "scenes/puzzle/definition.hpp"

#include <string>

namespace puzzle {

void registerPuzzleScene(app::AppContext& app, const std::string& name, const scenedefinition& definition);

}  // namespace puzzle
