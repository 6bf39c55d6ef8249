#pragma once
// One whole game: the engine made from the game's host configuration, the
// app-wide context, every scene registered, and the entry script run. The
// window program, the headless driver and the tests all start a game this way.
// This is the top of the game: it alone knows every scene.
#include "app/cli.hpp"
#include "app/context.hpp"

#include <eng/engine.hpp>

#include <memory>
#include <optional>

namespace game {

struct GameOptions {
    eng::HostConfig host;
    // The store this game serves; the build's store when not given.
    std::optional<app::StoreSelector> store;
};

class Game {
public:
    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    eng::Engine& engine() { return *engine_; }
    app::AppContext& context() { return *context_; }

    // Runs the entry script; the splash runs from here on the engine's clock.
    void start();

private:
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<app::AppContext> context_;
};

// Registers every scene the game has with the engine's scene manager.
void registerScenes(app::AppContext& ctx);

}  // namespace game
