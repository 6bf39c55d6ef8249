#pragma once
// One whole game: the engine made from a host configuration, the app-wide
// context, every scene registered, and the entry script run. The window
// program, the headless driver and the tests all start a game this way.
#include "app/context.hpp"

#include <eng/engine.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The locale a device reports, from one code such as "fr_CA", "zh_Hans_CN" or
// "pt-BR": the identifier is the code, the language what comes before the
// first "_".
struct Locale {
    std::string language;
    std::string identifier;
};
Locale localeFromCode(std::string_view code);

// The engine configuration the game asks for on top of the host's own choices.
eng::HostConfig gameHostConfig(eng::HostConfig host);

struct GameOptions {
    eng::HostConfig host;
    // The store this game serves; the build's store when not given.
    std::optional<StoreSelector> store;
};

class Game {
public:
    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    eng::Engine& engine() { return *engine_; }
    AppContext& context() { return *context_; }

    // Runs the entry script; the splash runs from here on the engine's clock.
    void start();

private:
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<AppContext> context_;
};

// Registers every scene the game has with the engine's scene manager.
void registerScenes(AppContext& ctx);

}  // namespace app
