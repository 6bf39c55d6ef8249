/*
 * Gathers the link strings of the parents' section for one store build and one credits variant.
 * linksfor takes the rate and more-apps links from two helpers that test the store flags in a
 * fixed order, the first match deciding, and copies the rest from the configuration as its own
 * strings. An empty string means that build has no such link.
 */
#include "scenes/credits2/links.hpp"

#include "app/config.hpp"
#include "app/rating.hpp"

#include <cctype>

namespace credits2 {

namespace {

namespace config = app::config;

// The publisher's name with each blank written as `blank`.
std::string publisher(std::string_view blank) {
    std::string out;
    // One blank may grow to several characters: with "%20" the text "a b" becomes "a%20b".
    for (char c : config::publisherName) out += c == ' ' ? std::string(blank) : std::string(1, c);
    return out;
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, so a plain char goes through unsigned char
    // first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string ratelink(const app::StoreSelector& store, const creditsvariant& v) {
    // Tested before the other cases, or a variant without Windows links would fall through to
    // app::rateLink.
    if (store.windowsapp && !v.windowslinks) return {};
    if (store.appleapp) return std::string(v.applerate);
    return app::rateLink(store);
}

std::string moreappslink(const app::StoreSelector& store, const creditsvariant& v) {
    if (store.googleapp) return "market://search?q=pub:" + publisher("+");
    if (store.samsungapp) return "samsungapps://SellerDetail/" + std::string(config::samsungSellerIdentifier);
    if (store.windowsapp) {
        if (!v.windowslinks) return {};
        return "zune:search?keyword=" + lowercase(config::publisherName) + "&contenttype=app";
    }
    if (store.amazonapp)
        return "http://" + std::string(config::amazonHost) +
               "/s/ref=bl_sr_mobile-apps?_encoding=UTF8&field-brandtextbin=" + publisher("%20") +
               "&node=" + std::string(config::amazonAppsNode);
    if (store.appleapp) return std::string(config::appleMoreAppsShortLink);
    return {};
}

}  // namespace

creditlinks linksfor(const app::StoreSelector& store, const creditsvariant& variant) {
    creditlinks l;
    l.rate = ratelink(store, variant);
    l.moreapps = moreappslink(store, variant);
    l.illustrator = std::string(config::illustratorWebAddress);
    l.producer = std::string(config::producerWebAddress);
    for (int i = 0; i < kPictures; ++i) l.nookproducts[static_cast<size_t>(i)] = std::string(config::nookProductNumbers[i]);
    return l;
}

}  // namespace credits2
