#pragma once
// The game's configuration: what the engine is asked for (content size, scaling,
// frame rate, artwork densities) and the build settings (names, identifiers,
// store addresses). Every build setting lives here, in one place; the values
// below are placeholders for a release build to fill in.
#include "app/context.hpp"

#include <string_view>

namespace app::config {

// ---- engine configuration ----
// The content is declared portrait, 320 x 480, and used as the 480 x 320
// landscape stage in which every scene places its objects.
inline constexpr int contentWidth = 320;
inline constexpr int contentHeight = 480;
inline constexpr int stageWidth = contentHeight;
inline constexpr int stageHeight = contentWidth;
inline constexpr std::string_view scaleMode = "letterBox";
inline constexpr int fps = 30;
// The channel kept for the background music: "any free channel" never hands it out.
inline constexpr int musicChannel = AppContext::musicchannel;

// Denser artwork: the suffix is used from that many device pixels per content unit.
struct ImageSuffix {
    std::string_view suffix;
    float minPixelsPerUnit;
};
inline constexpr ImageSuffix imageSuffixes[] = {{"@2x", 1.5f}, {"@4x", 3.0f}};

// ---- build metadata ----
inline constexpr std::string_view appName = "Skallowin";
// The environment variables the host reads start with this and "_":
// SKALLOWIN_LOCALE, SKALLOWIN_OPEN_URLS.
inline constexpr std::string_view envPrefix = "SKALLOWIN";
inline constexpr std::string_view version = "1.07";
inline constexpr std::string_view mode = "release";
inline constexpr std::string_view buildTag = "2024.1";
// The game's own package identifier; it also forms the Google, Samsung and
// Amazon store links.
inline constexpr std::string_view packageIdentifier = "com.tamselbrevick.skallowin";

// ---- store identifiers and addresses ----
// The game's app identifier in the Windows Phone store (a GUID).
inline constexpr std::string_view windowsAppIdentifier = "00000000-0000-0000-0000-000000000000";
// The Amazon store's web host and its category number for apps.
inline constexpr std::string_view amazonHost = "www.amazon.com";
inline constexpr std::string_view amazonAppsNode = "2350149011";
// Apple builds: short links to the game's page and to the maker's listing.
inline constexpr std::string_view appleRateShortLink = "http://bit.ly/skallowin-app";
inline constexpr std::string_view appleMoreAppsShortLink = "http://bit.ly/tamselbrevick-apps";
// The earlier parents' section's own short link to the game's page (Apple builds).
inline constexpr std::string_view appleEarlierRateShortLink = "http://bit.ly/skallowin-rate";
// The publisher's name as the stores list it, and its Samsung seller identifier.
inline constexpr std::string_view publisherName = "Tamsel Brevick";
inline constexpr std::string_view samsungSellerIdentifier = "tamselbrevick00";
// One of the maker's other games (the title's banner on Google Play builds).
inline constexpr std::string_view otherGamePackageIdentifier = "com.tamselbrevick.saltwillow";
// The makers' web pages (the parents' section).
inline constexpr std::string_view producerWebAddress = "http://www.tamselbrevick.com";
inline constexpr std::string_view illustratorWebAddress = "http://www.pelvraquondrel.com";
// Nook store product numbers (13-digit EANs) of the maker's other games, one per
// picture of the parents' section.
inline constexpr std::string_view nookProductNumbers[6] = {
    "2940000000001", "2940000000002", "2940000000003",
    "2940000000004", "2940000000005", "2940000000006"};

// The host configuration of the game on top of the host's own choices (window,
// folders, locale): the stage, the frame rate, the names and the music channel.
eng::HostConfig hostConfig(eng::HostConfig host);

// ---- store selector ----
// The store this build serves, chosen by the CMake option STORE.
StoreSelector buildStore();

}  // namespace app::config
