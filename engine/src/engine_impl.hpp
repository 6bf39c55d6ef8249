#pragma once
// The engine's private state, shared by the display, runtime and services code.
// Each part keeps its members in its own section below.
#include <eng/assets.hpp>
#include <eng/engine.hpp>
#include <eng/render.hpp>

#include "runtime/runtime.hpp"
#include "services.hpp"

#include <memory>

namespace eng {

struct Engine::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    Engine& engine;

    // ===================== display =====================
    // Window, renderer, textures, fonts, letterbox. The engine calls these:
    void startDisplay();           // in the constructor, before the stage is made
    void stopDisplay();            // in the destructor, after the stage tree is gone
    void tickDisplay(double ms);   // every tick: sprite sequences
    std::unique_ptr<Renderer> renderer;  // device, letterbox, live sprites
    std::unique_ptr<Assets> assets;      // pictures, masks, sheets, fonts

    // ===================== runtime =====================
    runtime::Runtime rt;
    std::unique_ptr<Group> stage;  // Engine::stage_ points here

    // ===================== services =====================
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Files> files;
    std::unique_ptr<Device> device;
    std::unique_ptr<Alerts> alerts;
    std::unique_ptr<Particles> particles;
};

}  // namespace eng
