#pragma once
// A headless engine for tests, with its own temporary data and documents folders
// and the test assets, plus small helpers to inject input and find objects.
#include <eng/testaudio.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#ifndef TEST_ASSET_DIR
#define TEST_ASSET_DIR ""
#endif

namespace enginetest {

// A folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "eng-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A full disk, as far as this process can tell, while one lives: no file grows
// past `room` bytes, and a write that would fails (instead of raising SIGXFSZ).
class FullDisk {
public:
    explicit FullDisk(rlim_t room = 0) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit full = before_;
        full.rlim_cur = room;
        ::setrlimit(RLIMIT_FSIZE, &full);
        oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, oldSignal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit before_{};
    sighandler_t oldSignal_ = SIG_DFL;
};

// Headless host settings with "data" and "documents" under root.
inline eng::HostConfig headlessConfig(const std::filesystem::path& root) {
    eng::HostConfig c;
    c.headless = true;
    c.assetDir = TEST_ASSET_DIR;
    c.dataDir = (root / "data").string();
    c.documentsDir = (root / "documents").string();
    c.localeLanguage = "en";
    c.localeIdentifier = "en_US";
    // A stage and a kept channel like a game's: 480 x 320 units, channel 11.
    c.stageWidth = 480;
    c.stageHeight = 320;
    c.reservedChannel = 11;
    c.recordAssets = true;
    std::filesystem::create_directories(c.dataDir);
    std::filesystem::create_directories(c.documentsDir);
    return c;
}

// A headless engine on fresh folders. Adjust the host settings with `tweak`.
class HeadlessEngine {
public:
    template <class Tweak>
    explicit HeadlessEngine(Tweak tweak) {
        eng::HostConfig c = headlessConfig(dir_.path());
        tweak(c);
        engine_ = std::make_unique<eng::Engine>(std::move(c));
        eng::testaudio::record(engine_->audio());
    }
    HeadlessEngine() : HeadlessEngine([](eng::HostConfig&) {}) {}

    eng::Engine& engine() { return *engine_; }
    eng::Engine* operator->() { return engine_.get(); }
    const std::filesystem::path& folder() const { return dir_.path(); }

    // A touch of one phase, or a whole tap, at stage coordinates.
    void touch(eng::TouchPhase phase, float x, float y) { engine_->touch(phase, x, y); }
    void tap(float x, float y) {
        engine_->touch(eng::TouchPhase::Began, x, y);
        engine_->touch(eng::TouchPhase::Ended, x, y);
    }
    // A plain rectangle of w x h with its top-left corner at (x, y).
    eng::Rect* rect(eng::Group* parent, float x, float y, float w, float h, std::string name = {}) {
        eng::Rect* r = engine_->newRect(parent, w, h, eng::Color{1, 1, 1, 1});
        r->anchorX = r->anchorY = 0;
        r->x = x;
        r->y = y;
        r->name = std::move(name);
        return r;
    }

    // The first object of that name, front to back; nullptr if none.
    eng::Node* find(std::string_view name) const { return findIn(engine_->stage(), name); }
    static eng::Node* findIn(eng::Node* node, std::string_view name) {
        if (!node) return nullptr;
        if (node->name == name) return node;
        if (!node->isGroup()) return nullptr;
        auto* group = static_cast<eng::Group*>(node);
        for (size_t i = group->numChildren(); i-- > 0;)
            if (eng::Node* hit = findIn(group->child(i), name)) return hit;
        return nullptr;
    }

private:
    TempFolder dir_;
    std::unique_ptr<eng::Engine> engine_;
};

// GoogleTest base: a fresh headless engine per test.
class EngineTest : public ::testing::Test {
protected:
    HeadlessEngine host;
    eng::Engine& engine() { return host.engine(); }
};

}  // namespace enginetest
