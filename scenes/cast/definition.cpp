/*
 * Answers what a scene says about one kind: whether it is shown, where it stands and which start
 * order it brings.
 */
#include "scenes/cast/definition.hpp"

namespace cast {

std::string switchname(const kindname& kind) { return "show" + kind; }

bool livescene::shows(const kindname& kind) const {
    if (kind == kinds::waves) return waveset != 0;
    // A switch that was never set reads as off and isn't added to the map.
    auto it = switches.find(switchname(kind));
    return it != switches.end() && it->second;
}

const placement* livescene::placementof(const kindname& kind) const {
    for (const placement& p : placements)
        if (p.kind == kind) return &p;
    return nullptr;
}

const std::vector<std::string>* livescene::startorderof(const kindname& kind) const {
    for (const startoverride& o : startorders)
        if (o.kind == kind) return &o.parts;
    return nullptr;
}

}  // namespace cast
