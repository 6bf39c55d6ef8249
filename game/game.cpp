#include "game/game.hpp"

#include "app/config.hpp"
#include "app/main.hpp"

#include "scenes/credits2/register.hpp"
#include "scenes/puzzle/register.hpp"
#include "scenes/puzzles/definitions.hpp"
#include "scenes/title/register.hpp"

namespace game {

Game::Game(GameOptions options)
    : engine_(std::make_unique<eng::Engine>(app::config::hostConfig(std::move(options.host)))),
      context_(std::make_unique<app::AppContext>(*engine_)) {
    context_->store = options.store.value_or(app::config::buildStore());
    registerScenes(*context_);
}

Game::~Game() {
    // The context goes first: nothing the engine tears down may reach it.
    context_.reset();
    engine_.reset();
}

void Game::start() { app::main(*context_); }

void registerScenes(app::AppContext& ctx) {
    // "puzzle1" .. "puzzle12": one puzzle scene for every scene definition that exists.
    for (const auto& [name, definition] : puzzles::alldefinitions())
        puzzle::registerPuzzleScene(ctx, name, *definition);
    registerTitleScene(ctx);
    registerCredits2Scene(ctx);
}

}  // namespace game
