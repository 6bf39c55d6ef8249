#pragma once
// Every puzzle scene definition that exists, by scene name ("puzzle1" ...).
#include "scenes/puzzle/definition.hpp"

#include <string>
#include <utility>
#include <vector>

namespace puzzles {

const std::vector<std::pair<std::string, const puzzle::scenedefinition*>>& alldefinitions();
// The definition of a scene name, or null.
const puzzle::scenedefinition* finddefinition(const std::string& scenename);

}  // namespace puzzles
