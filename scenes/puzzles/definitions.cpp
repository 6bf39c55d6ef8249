#include "scenes/puzzles/definitions.hpp"

#include "scenes/puzzles/puzzle1.hpp"

namespace puzzles {

const std::vector<std::pair<std::string, const puzzle::scenedefinition*>>& alldefinitions() {
    static const std::vector<std::pair<std::string, const puzzle::scenedefinition*>> all = {
        {"puzzle1", &puzzle1()},
    };
    return all;
}

const puzzle::scenedefinition* finddefinition(const std::string& scenename) {
    for (const auto& [name, definition] : alldefinitions())
        if (name == scenename) return definition;
    return nullptr;
}

}  // namespace puzzles
