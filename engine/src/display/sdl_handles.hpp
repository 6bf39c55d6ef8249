#pragma once
// Owners of SDL's C handles: each frees its handle when it goes.
#include <SDL.h>
#include <SDL_ttf.h>

#include <eng/render.hpp>

#include <memory>
#include <utility>

namespace eng::detail {

// SurfaceFree and WindowClose are declared in eng/render.hpp.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowClose>;

// A texture on a renderer. Destroying the renderer frees its textures, so the
// texture is destroyed here only while its renderer lives.
struct UploadedTexture {
    UploadedTexture() = default;
    UploadedTexture(SDL_Texture* t, const std::shared_ptr<SDL_Renderer>& r) : texture(t), owner(r) {}
    UploadedTexture(UploadedTexture&& o) noexcept
        : texture(std::exchange(o.texture, nullptr)), owner(std::move(o.owner)) {}
    UploadedTexture& operator=(UploadedTexture&& o) noexcept {
        if (this != &o) {
            reset();
            texture = std::exchange(o.texture, nullptr);
            owner = std::move(o.owner);
        }
        return *this;
    }
    ~UploadedTexture() { reset(); }
    void reset() {
        if (texture && !owner.expired()) SDL_DestroyTexture(texture);
        texture = nullptr;
        owner.reset();
    }
    bool on(const std::shared_ptr<SDL_Renderer>& r) const { return texture && owner.lock() == r; }
    SDL_Texture* texture = nullptr;
    std::weak_ptr<SDL_Renderer> owner;
};

}  // namespace eng::detail
