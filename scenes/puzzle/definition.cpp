#include "scenes/puzzle/definition.hpp"

namespace puzzle {

std::vector<std::string> validatedefinition(const scenedefinition& definition, const cast::catalogue& rigs) {
    std::vector<std::string> problems = rigs.validate(definition);
    // Every puzzle scene rocks its ship on one of the wave sets.
    if (definition.waveset == 0) problems.push_back("waveset must be 1, 2 or 3, not 0");
    if (definition.picture.empty()) problems.push_back("no picture");
    if (definition.backdrop.empty()) problems.push_back("no backdrop");
    return problems;
}

}  // namespace puzzle
