/*
 * Looks up the section's font sizes by language and its places by store. Each size function tests
 * its rows from the top and ends in a default, so an unlisted code still gets a size.
 */
#include "scenes/credits2/layout.hpp"

#include <initializer_list>

namespace credits2 {

namespace {

// Codes must match exactly: "zh-Hans" is found, a bare "zh" is not.
bool oneof(std::string_view language, std::initializer_list<std::string_view> codes) {
    for (std::string_view c : codes)
        if (c == language) return true;
    return false;
}

}  // namespace

float moretamselsize(std::string_view l) {
    if (oneof(l, {"zh-Hans", "zh-Hant", "fr", "es"})) return 19;
    if (l == "ja") return 18;
    if (l == "ru") return 16;
    if (oneof(l, {"fi", "pt"})) return 20;
    return 22;
}

float textObject3size(std::string_view l) { return l == "ru" ? 18 : 22; }

float ratetextsize(std::string_view l) {
    if (oneof(l, {"nl", "fr", "sv", "de", "es", "ko", "nb", "pt"})) return 26;
    if (oneof(l, {"ja", "it"})) return 24;
    if (l == "ru") return 18;
    return 32;
}

float webbuttonsize(std::string_view l) {
    if (l == "ja") return 15;
    if (l == "de") return 19;
    if (l == "ru") return 13;
    if (oneof(l, {"fi", "ko"})) return 18;
    return 22;
}

// Only differences from the defaults are written: Nook gives `ratey` 20 and `backy` 154.
storeplaces placesfor(const app::StoreSelector& store) {
    storeplaces p;
    if (store.nookapp) p.ratey = 20;
    if (store.nookapp || store.otherapp) p.backy = 154;
    if (store.otherapp) p.webshown = false;
    return p;
}

}  // namespace credits2
