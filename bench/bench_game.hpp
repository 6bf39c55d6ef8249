#pragma once
// A headless game for the display benchmarks: a screen of the size given, its own
// temporary folders, scene 1's settings (piece count, both aids), the generated art.
#include "game/game.hpp"

#include <eng/engine.hpp>
#include <eng/storage.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#ifndef BENCH_ASSET_DIR
#define BENCH_ASSET_DIR ""
#endif

namespace benchgame {

// The first object of that name at or under n, or null.
inline eng::Node* findNode(eng::Node* n, const std::string& name) {
    if (!n) return nullptr;
    if (n->name == name) return n;
    if (!n->isGroup()) return nullptr;
    auto* g = static_cast<eng::Group*>(n);
    for (size_t i = 0; i < g->numChildren(); ++i)
        if (eng::Node* hit = findNode(g->child(i), name)) return hit;
    return nullptr;
}

class BenchGame {
public:
    BenchGame(int width, int height, int pieces) {
        std::string pattern = (std::filesystem::temp_directory_path() / "display-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        eng::HostConfig host;
        host.headless = true;
        host.windowWidth = width;
        host.windowHeight = height;
        host.assetDir = BENCH_ASSET_DIR;
        host.dataDir = (dir_ / "data").string();
        host.documentsDir = (dir_ / "documents").string();
        std::filesystem::create_directories(host.dataDir);
        std::filesystem::create_directories(host.documentsDir);
        game_ = std::make_unique<game::Game>(game::GameOptions{host, std::nullopt});
        eng::Box& box = game_->context().settings();
        box.set("numberofpieces", static_cast<double>(pieces));
        box.set("backhelp", true);
        box.set("outline", true);
    }
    ~BenchGame() {
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;
    eng::Engine& engine() { return game_->engine(); }
    game::Game& game() { return *game_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<game::Game> game_;
};

}  // namespace benchgame
