#pragma once
// The data of one puzzle scene. All twelve puzzle scenes run the same engine;
// what they show, where, and how the live scene is layered at completion is
// this plain record, one per scene (scenes/puzzles/): the picture, the live
// scene's backdrop, and what the cast builds (cast::livescene).
#include "scenes/cast/catalogue.hpp"
#include "scenes/cast/definition.hpp"

#include <string>
#include <vector>

namespace puzzle {

struct scenedefinition : cast::livescene {
    std::string picture;   // stem of the picture files: "puzzle1" -> "puzzle1@2x.jpg"
    std::string backdrop;  // the live scene's backdrop under "skerrowsprites/"
    bool skippuzzle = false;  // developer switch, off in every scene: complete as soon as built
};

// Problems of a definition that the engine would build wrongly: the cast's
// (catalogue::validate), no wave set, a missing picture or backdrop.
// Empty when sound.
std::vector<std::string> validatedefinition(const scenedefinition& definition,
                                            const cast::catalogue& rigs = cast::catalogue::standard());

}  // namespace puzzle
