// Factories of the services that need nothing of the engine but its configuration.
#include "../services.hpp"
#include "storage_impl.hpp"

#include <eng/events.hpp>

#include <SDL.h>

namespace eng::detail {

namespace {

// A window host without a configured folder uses the user's data folder for the game.
std::string folderOr(const Engine& engine, const std::string& dir, const char* sub) {
    if (!dir.empty() || engine.config().headless || engine.config().appName.empty()) return dir;
    char* pref = SDL_GetPrefPath(engine.config().appName.c_str(), sub);
    std::string out = pref ? pref : "";
    SDL_free(pref);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

}  // namespace

std::unique_ptr<Storage> makeStorage(Engine& engine) {
    return makeStorageAt(
        folderOr(engine, engine.config().dataDir, "data"), [&engine](const std::string& line) { engine.warn(line); },
        [&engine](const std::string& box, bool saved) {
            engine.notify({EventKind::SettingsSaved, box, 0, 0, 0, 0, saved});
        });
}

std::unique_ptr<Files> makeFiles(Engine& engine) {
    return makeFilesAt(folderOr(engine, engine.config().documentsDir, "documents"));
}

}  // namespace eng::detail
