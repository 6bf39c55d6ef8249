#pragma once
// The sprite sheets of the decoration art: the ship flags and six animals.
// Each sheet cuts the packed art of one kind into trimmed frames that share one
// source box, so parts drawn at one position and scale line up.
#include <eng/sheet.hpp>

#include <string_view>

namespace skerrowsprites {

// The module names, in the form the scenes ask for them: "skerrowsprites.bear" ...
// The plain sheets describe the art at its base size; the engine maps them onto
// the "@2x" and "@4x" art itself.
const eng::SpriteSheetDefinition& bear();
const eng::SpriteSheetDefinition& flags();
const eng::SpriteSheetDefinition& giraffe();
const eng::SpriteSheetDefinition& lion();
const eng::SpriteSheetDefinition& parrot();
const eng::SpriteSheetDefinition& shark();
const eng::SpriteSheetDefinition& tiger();

// The sheet of a module name: the seven plain sheets, and the fourteen dense-art
// sheets "skerrowsprites.<kind>@2x" and "skerrowsprites.<kind>@4x", which give the
// same frames in the units of the denser art (no scene loads those). Null for an
// unknown name.
const eng::SpriteSheetDefinition* find(std::string_view moduleName);

}  // namespace skerrowsprites
