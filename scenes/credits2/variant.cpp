/*
 * Holds the two variant records as function-local statics, each built at its first call and handed
 * out by reference afterwards. Fields missing from an initializer keep the struct's defaults, so
 * the current version names just its scene and its Apple link.
 */
#include "scenes/credits2/variant.hpp"

#include "app/config.hpp"

namespace credits2 {

const creditsvariant& currentcredits() {
    static const creditsvariant v{.scenename = "credits2", .applerate = app::config::appleRateShortLink};
    return v;
}

const creditsvariant& earliercredits() {
    // Designated initializers must follow the order in which the struct declares its fields.
    static const creditsvariant v{.scenename = "credits2presound",
                                  .fullbleedbackground = false,
                                  .wavexscale = 1,
                                  .ownmusic = true,
                                  .listensforback = false,
                                  .backattachms = 0,
                                  .titledelayms = 0,
                                  .backstaysdimmed = false,
                                  .windowslinks = false,
                                  .applerate = app::config::appleEarlierRateShortLink};
    return v;
}

}  // namespace credits2
