/*
 * Keeps one ordered table of scene names and definition pointers, which the lookup by name scans,
 * so an entry added there is found without further change.
 */
#include "scenes/puzzles/definitions.hpp"

#include "scenes/puzzles/puzzle1.hpp"
#include "scenes/puzzles/puzzle2.hpp"
#include "scenes/puzzles/puzzle3.hpp"
#include "scenes/puzzles/puzzle4.hpp"
#include "scenes/puzzles/puzzle5.hpp"
#include "scenes/puzzles/puzzle6.hpp"
#include "scenes/puzzles/puzzle7.hpp"
#include "scenes/puzzles/puzzle8.hpp"
#include "scenes/puzzles/puzzle9.hpp"
#include "scenes/puzzles/puzzle10.hpp"
#include "scenes/puzzles/puzzle11.hpp"
#include "scenes/puzzles/puzzle12.hpp"

namespace puzzles {

const std::vector<std::pair<std::string, const puzzle::scenedefinition*>>& alldefinitions() {
    // Built once, on the first call, and shared by reference afterwards. The entries hold
    // addresses, not copies, so each puzzle function must return a reference to an object that
    // lives as long as the table.
    static const std::vector<std::pair<std::string, const puzzle::scenedefinition*>> all = {
        {"puzzle1", &puzzle1()},
        {"puzzle2", &puzzle2()},
        {"puzzle3", &puzzle3()},
        {"puzzle4", &puzzle4()},
        {"puzzle5", &puzzle5()},
        {"puzzle6", &puzzle6()},
        {"puzzle7", &puzzle7()},
        {"puzzle8", &puzzle8()},
        {"puzzle9", &puzzle9()},
        {"puzzle10", &puzzle10()},
        {"puzzle11", &puzzle11()},
        {"puzzle12", &puzzle12()},
    };
    return all;
}

const puzzle::scenedefinition* finddefinition(const std::string& scenename) {
    // The match is exact and case-sensitive: "puzzle13" or "Puzzle1" falls through to null.
    for (const auto& [name, definition] : alldefinitions())
        if (name == scenename) return definition;
    return nullptr;
}

}  // namespace puzzles
