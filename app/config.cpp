/*
 * Lays the game's fixed settings over a host configuration and turns the build's store macro into
 * a StoreSelector.
 */
#include "app/config.hpp"

namespace app::config {

eng::HostConfig hostConfig(eng::HostConfig host) {
    host.fps = fps;
    host.stageWidth = stageWidth;
    host.stageHeight = stageHeight;
    host.reservedChannel = musicChannel;
    host.appName = std::string(appName);
    host.envPrefix = std::string(envPrefix);
    // Unlike the fields above, which are overwritten, a title the host has chosen is kept.
    if (host.title.empty()) host.title = std::string(appName);
    return host;
}

StoreSelector buildStore() {
    // All flags start false and one branch compiles, so one flag is raised; if two macros are
    // defined, the earlier branch wins.
    StoreSelector s;
#if defined(SKALLOWIN_STORE_AMAZON)
    s.amazonapp = true;
#elif defined(SKALLOWIN_STORE_NOOK)
    s.nookapp = true;
#elif defined(SKALLOWIN_STORE_SAMSUNG)
    s.samsungapp = true;
#elif defined(SKALLOWIN_STORE_APPLE)
    s.appleapp = true;
#elif defined(SKALLOWIN_STORE_WINDOWS)
    s.windowsapp = true;
#elif defined(SKALLOWIN_STORE_OTHER)
    s.otherapp = true;
#else
    s.googleapp = true;  // Google Play is the default build
#endif
    return s;
}

}  // namespace app::config
