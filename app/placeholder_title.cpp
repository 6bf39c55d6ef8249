/*
 * Registers a scene under the name "title" whose whole content is one background picture.
 */
#include "app/placeholder_title.hpp"

#include <eng/display.hpp>

namespace app {
namespace {

// TODO(title): replaced by the title menu scene.
class PlaceholderTitle : public eng::Scene {
public:
    explicit PlaceholderTitle(AppContext& ctx) : ctx_(ctx) {}
    eng::Group* create() override {
        eng::Engine& engine = ctx_.engine;
        eng::Group* group = engine.newGroup();
        group->name = "scenegroup";
        eng::Image* back = engine.newImage(group, "titlepage.jpg", 693, 360);
        back->name = "titlepage";
        // With the anchor at the top-left corner, the picture spans x -106.5 to 586.5 and y -20 to
        // 340, an equal overhang on opposite sides of the 480 x 320 stage.
        back->anchorX = 0;
        back->anchorY = 0;
        back->x = -106.5f;
        back->y = -20;
        return group;
    }

private:
    AppContext& ctx_;
};

}  // namespace

void registerPlaceholderTitle(AppContext& ctx) {
    ctx.engine.scenes().registerScene("title", [&ctx] { return std::make_unique<PlaceholderTitle>(ctx); });
}

}  // namespace app
