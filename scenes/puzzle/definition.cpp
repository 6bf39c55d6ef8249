#include "scenes/puzzle/definition.hpp"

namespace puzzle {

const char* kindname(decorationkind kind) {
    switch (kind) {
        case decorationkind::skerrowship: return "skerrowship";
        case decorationkind::heroship: return "heroship";
        case decorationkind::bear: return "bear";
        case decorationkind::tiger: return "tiger";
        case decorationkind::giraffe: return "giraffe";
        case decorationkind::lion: return "lion";
        case decorationkind::parrot: return "parrot";
        case decorationkind::shark: return "shark";
        case decorationkind::treasure: return "treasure";
        case decorationkind::beach: return "beach";
        case decorationkind::palmtree: return "palmtree";
        case decorationkind::dock: return "dock";
        case decorationkind::waves: return "waves";
    }
    return "?";
}

bool scenedefinition::shows(decorationkind kind) const {
    switch (kind) {
        case decorationkind::skerrowship: return showskerrowship;
        case decorationkind::heroship: return showheroship;
        case decorationkind::bear: return showbear;
        case decorationkind::tiger: return showtiger;
        case decorationkind::giraffe: return showgiraffe;
        case decorationkind::lion: return showlion;
        case decorationkind::parrot: return showparrot;
        case decorationkind::shark: return showshark;
        case decorationkind::treasure: return showtreasure;
        case decorationkind::beach: return showbeach;
        case decorationkind::palmtree: return showpalmtree;
        case decorationkind::dock: return showdock;
        case decorationkind::waves: return true;
    }
    return false;
}

const placement* scenedefinition::placementof(decorationkind kind) const {
    for (const placement& p : placements)
        if (p.kind == kind) return &p;
    return nullptr;
}

}  // namespace puzzle
