#pragma once
// Where the parents' section's links lead in each store build: the game's page
// (the rate link), the listing of the maker's other games, the illustrator's
// and the producer's web pages, and the Nook store's product numbers of the
// six pictures of the maker's other games.
#include "app/context.hpp"
#include "scenes/credits2/variant.hpp"

#include <array>
#include <string>

namespace credits2 {

inline constexpr int kPictures = 6;

struct creditlinks {
    std::string rate;      // "" opens nothing
    std::string moreapps;  // "" opens nothing; Nook and other-store builds show the pictures instead
    std::string illustrator;
    std::string producer;
    std::array<std::string, kPictures> nookproducts;
};

creditlinks linksfor(const app::StoreSelector& store, const creditsvariant& variant);

}  // namespace credits2
