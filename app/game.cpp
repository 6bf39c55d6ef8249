/*
 * Assembles a game in order: the engine from the adjusted host configuration, the context that
 * refers to it, the store, then the scenes. The entry script waits for start.
 */
#include "app/game.hpp"

#include "app/config.hpp"
#include "app/main.hpp"

#include "scenes/puzzle/register.hpp"
#include "scenes/title/register.hpp"

namespace app {

Locale localeFromCode(std::string_view code) {
    Locale locale;
    locale.identifier = std::string(code);
    locale.language = std::string(code.substr(0, code.find('_')));
    return locale;
}

eng::HostConfig gameHostConfig(eng::HostConfig host) {
    host.fps = config::fps;
    if (host.title.empty()) host.title = std::string(config::appName);
    return host;
}

Game::Game(GameOptions options)
    : engine_(std::make_unique<eng::Engine>(gameHostConfig(std::move(options.host)))),
      context_(std::make_unique<AppContext>(*engine_)) {
    // A store given in the options wins over the build's. It has to be in place before start,
    // because installBackKey reads it.
    context_->store = options.store.value_or(config::buildStore());
    registerScenes(*context_);
}

Game::~Game() {
    // The context goes first: nothing the engine tears down may reach it.
    context_.reset();
    engine_.reset();
}

void Game::start() { main(*context_); }

void registerScenes(AppContext& ctx) {
    registerPuzzleScenes(ctx);
    registerTitleScene(ctx);
}

}  // namespace app
