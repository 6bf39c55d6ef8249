/*
 * Answers the title's layout questions from fixed data: from a language code, the banner's
 * presence, or the store and variant, plain functions return positions, font sizes or a link. The
 * one thing kept between calls is a constant table, built at first use. Language codes are matched
 * exactly, and a code with no case of its own falls to a default, so a new language gets usable
 * numbers before any are tuned for it. titletext differs from the rest in that it creates a node
 * in the engine.
 */
#include "scenes/title/layout.hpp"

#include "app/config.hpp"
#include "scenes/shared/placedtext.hpp"

#include <map>

namespace title {

namespace {

// The arguments are x and font size in turn, in the order panelrow declares its cells. All are
// plain floats, so a swapped pair compiles and merely misplaces a text.
panelrow row(float c, float cs, float p, float ps, float b, float bs, float bh, float bhs, float o, float os,
             float st, float sts) {
    return {{c, cs}, {p, ps}, {b, bs}, {bh, bhs}, {o, os}, {st, sts}};
}

const std::map<std::string, panelrow, std::less<>>& paneltable() {
    // Built once, at the first call, and never changed, so references into it stay valid while the
    // program runs. In "ar" the two state cells stand left of their labels, 210 against 260 and
    // 366 against 415, the reverse of the other rows.
    static const std::map<std::string, panelrow, std::less<>> t = {
        {"en", row(38, 22, 68, 22, 224, 22, 298, 22, 376, 22, 430, 22)},
        {"fr", row(38, 22, 68, 22, 224, 22, 285, 22, 376, 22, 450, 22)},
        {"it", row(38, 20, 68, 20, 200, 20, 280, 20, 361, 20, 428, 20)},
        {"de", row(38, 22, 68, 22, 224, 22, 314, 22, 376, 22, 450, 22)},
        {"es", row(38, 20, 68, 20, 200, 20, 270, 20, 361, 20, 441, 20)},
        {"pt", row(38, 20, 68, 20, 200, 20, 270, 20, 361, 20, 440, 20)},
        {"zh-Hans", row(38, 22, 68, 22, 224, 22, 278, 22, 376, 22, 450, 22)},
        {"zh-Hant", row(38, 22, 68, 22, 224, 22, 278, 22, 376, 22, 450, 22)},
        {"ja", row(38, 22, 68, 22, 224, 22, 278, 22, 376, 16, 450, 22)},
        {"ko", row(38, 22, 68, 22, 224, 22, 278, 22, 376, 22, 428, 22)},
        {"sv", row(38, 22, 68, 22, 224, 22, 314, 22, 376, 22, 450, 22)},
        {"da", row(38, 22, 68, 22, 224, 22, 314, 22, 376, 22, 450, 22)},
        {"nl", row(38, 22, 68, 22, 224, 22, 304, 22, 376, 22, 450, 22)},
        {"nb", row(38, 22, 68, 22, 224, 22, 286, 22, 376, 22, 425, 22)},
        {"fi", row(38, 20, 68, 20, 190, 20, 268, 20, 358, 20, 433, 20)},
        {"ru", row(20, 22, 43, 22, 214, 22, 276, 22, 368, 22, 450, 22)},
        {"ar", row(38, 22, 73, 18, 260, 18, 210, 18, 415, 18, 366, 18)},
    };
    return t;
}

// Spaces written as `with`.
std::string spaced(std::string_view text, std::string_view with) {
    std::string out;
    for (char c : text) {
        if (c == ' ') out += with;
        else out += c;
    }
    return out;
}

}  // namespace

const panelrow& panellayout(const std::string& language) {
    const auto& t = paneltable();
    auto it = t.find(language);
    // at() throws on a missing key, so the "en" row has to stay in the table for this fallback to
    // work.
    return it != t.end() ? it->second : t.at("en");
}

bool parentslabelisimage(const std::string& language) { return language == "en"; }

float parentslabelsize(const std::string& language) {
    if (language == "ru" || language == "fi") return 20;
    if (language == "da" || language == "sv") return 28;
    return 30;
}

float parentshintdx(const std::string& language) { return language == "ru" || language == "pt" ? -5 : 2; }

float settingslabeldy(const std::string& language) { return language == "en" ? 35 : 27; }

float settingslabelsize(const std::string& language) {
    if (language == "es") return 10;
    if (language == "ru") return 11;
    return 12;
}

float savelabelsize(const std::string& language) { return language == "ru" ? 11 : 12; }

buttonplaces buttonplacesfor(bool bannershown) {
    buttonplaces p;
    if (bannershown) {
        // Only x changes; both y values keep the defaults of buttonplaces. The settings button
        // goes from 320 to 35 and the parents' button from 185 to 407, so the two change sides.
        p.parentsx = 407;
        p.settingsx = 35;
    }
    return p;
}

bannertarget bannerlink(const app::StoreSelector& store, bannerlinks links, int pickedad) {
    namespace config = app::config;
    const bool earlier = links == bannerlinks::earlier;
    bannertarget t;
    // The first store flag that is set decides, even when its branch fills in nothing; later flags
    // are not tried. Both strings then stay empty and the banner opens nothing, as for nookapp
    // outside the earlier variant or windowsapp within it.
    if (store.nookapp) {
        // The earlier versions open, during the first two launches, the games
        // that the parents' section shows as "ad3pic2.png" and "ad1pic2.png".
        if (earlier && pickedad == 1) t.storepopup = std::string(config::nookProductNumbers[1]);
        if (earlier && pickedad == 2) t.storepopup = std::string(config::nookProductNumbers[0]);
    } else if (store.googleapp) {
        // A space becomes "+" in this query but "%20" in the Amazon link: a name "A B" gives
        // "pub:A+B" here.
        t.url = earlier ? "market://search?q=pub:" + spaced(config::publisherName, "+")
                        : "market://details?id=" + std::string(config::otherGamePackageIdentifier);
    } else if (store.samsungapp) {
        t.url = "samsungapps://SellerDetail/" + std::string(config::samsungSellerIdentifier);
    } else if (store.windowsapp) {
        if (!earlier) t.url = "zune:search?keyword=" + std::string(config::publisherName) + "&contenttype=app";
    } else if (store.amazonapp) {
        t.url = "http://" + std::string(config::amazonHost) +
                "/s/ref=bl_sr_mobile-apps?_encoding=UTF8&field-brandtextbin=" +
                spaced(config::publisherName, "%20") + "&node=" + std::string(config::amazonAppsNode);
    } else if (store.appleapp) {
        t.url = std::string(config::appleMoreAppsShortLink);
    }
    return t;
}

eng::Text* titletext(eng::Engine& engine, const std::string& name, const std::string& words, const std::string& font,
                     float size, eng::Color color, float x, float y, float alpha, eng::TextAlign align) {
    eng::Text* t = scenes::placedtext(engine, nullptr, name, words, font, size, color, x, y, alpha);
    // One line: its left edge at x.
    if (align == eng::TextAlign::Left) t->anchorX = 0;
    return t;
}

}  // namespace title
