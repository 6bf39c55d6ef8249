#pragma once
// The parents' section's tables: the font sizes that change with the language
// and the places that change with the store.
#include "app/context.hpp"

#include <string_view>

namespace credits2 {

// Font sizes by language; a code a row does not name keeps the default.
float moretamselsize(std::string_view language);   // 22
float textObject3size(std::string_view language);  // 22
float ratetextsize(std::string_view language);     // 32
float webbuttonsize(std::string_view language);    // 22
inline constexpr float kCreditLineSize = 16;

// The rate button is the image "ratebutton.png" in English, else the
// translated text.
inline bool rateisimage(std::string_view language) { return language == "en"; }

// What the store changes: the rate button's y before `textfactor` is added,
// the back button's y, and whether the web text is shown.
struct storeplaces {
    float ratey = 80;
    float backy = 155;
    bool webshown = true;
};
storeplaces placesfor(const app::StoreSelector& store);

}  // namespace credits2
