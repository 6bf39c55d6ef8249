#pragma once
// Names for the rows of parameterised tests. ctest names each row by what its
// PrintTo prints, so a row prints a short name of letters, digits and '_' only.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

namespace testsupport {

// 12.5 -> "12_5", -40 -> "minus40", 0.95f -> "0_95", NaN -> "NaN", infinity -> "Inf".
template <class Number>
std::string numberName(Number v) {
    static_assert(std::is_arithmetic_v<Number>);
    if constexpr (std::is_floating_point_v<Number>) {
        if (std::isnan(v)) return "NaN";
        if (std::isinf(v)) return v < 0 ? "minusInf" : "Inf";
    }
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;  // shortest round trip
    std::string name;
    for (const char* c = digits; c != end; ++c) {
        if (*c == '-') name += "minus";
        else if (*c == '.') name += '_';
        else if (*c != '+') name += *c;
    }
    return name;
}

// Text as a name: letters, digits and '_' stay, "-" reads "_hyphen_", a space
// joins the words around it, and anything else is left out.
inline std::string textName(std::string_view text) {
    std::string name;
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (plain) name += c;
        else if (c == '-') name += "_hyphen_";
    }
    return name;
}

}  // namespace testsupport
