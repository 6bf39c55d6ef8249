/*
 * Turns touches on the section's objects into presses that open a page, a store popup or the
 * hidden pictures. `set` picks each object's action from the store and must run before `attach`,
 * which switches the handlers on; from then on `sectionpress` handles every touch phase.
 */
#include "scenes/credits2/linkbuttons.hpp"

#include "scenes/shared/button.hpp"

#include <eng/device.hpp>

namespace credits2 {

bool sectionpress(eng::Engine& engine, const eng::SoundRef& sound, eng::Node& object, bool& active,
                  const eng::TouchEvent& event, const std::function<void()>& action, bool staysdimmed) {
    // Copied first because `buttonpress` disarms `active` on release, and the check for a release
    // outside still needs the old value.
    const bool armed = active;
    scenes::buttonpress(engine, object, active, event,
                        {.began = [&] { if (sound) engine.audio().play(sound); },
                         .released = [&] {
                             if (!staysdimmed) object.alpha = 1;
                             action();
                         }});
    // A release outside brightens the object as well, with or without a move before it.
    if (event.phase == eng::TouchPhase::Ended && armed && !scenes::withinbounds(object, event.x, event.y))
        object.alpha = 1;
    // Returned for every phase, even when the object was not armed.
    return true;
}

eng::TouchHandler linkbuttons::handler(eng::Node* object, bool& active, std::function<void()> action) {
    // The handler keeps a reference to `active` and the `this` pointer, so this object must
    // outlive it.
    return [this, object, &active, action = std::move(action)](eng::TouchEvent& e) {
        return sectionpress(engine_, sound_, *object, active, e, action);
    };
}

void linkbuttons::set(scenes::hookset& hooks, touchslot& slot, eng::Node* object, bool& active,
                      std::function<void()> action) {
    slot.set(hooks, object, handler(object, active, std::move(action)));
}

void linkbuttons::set(scenes::hookset& hooks, const objects& o) {
    o_ = o;
    if (!store_.otherapp) set(hooks, ratelink_, o.ratebutton, rateactive_, [this] { open(links_.rate); });
    set(hooks, weblink_, o.webbutton, webactive_, [this] { open(links_.producer); });
    if (picturesinstead())
        set(hooks, appslink_, o.moretamsel, appsactive_, [this] { showpictures(); });
    else
        set(hooks, appslink_, o.moretamsel, appsactive_, [this] { open(links_.moreapps); });
    set(hooks, appslink2_, o.textObject3, apps2active_, [this] { open(links_.illustrator); });
    if (store_.nookapp)
        for (size_t i = 0; i < tamseltouched_.size(); ++i) {
            // Each handler owns a copy of its product, so it does not depend on the loop index.
            const std::string product = links_.nookproducts[i];
            set(hooks, tamseltouched_[i], o.tamsel[i], tamselactive_[i],
                [this, product] { engine_.device().showStorePopup(product); });
        }
}

// No store check is needed here, as `set` has already made the choice.
void linkbuttons::attach() {
    ratelink_.attach();
    weblink_.attach();
    for (touchslot& t : tamseltouched_) t.attach();
    appslink_.attach();
    appslink2_.attach();
}

void linkbuttons::open(const std::string& url) {
    // With an empty address the button still dims and sounds, but opens nothing.
    if (!url.empty()) engine_.device().openURL(url);
}

void linkbuttons::showpictures() {
    // All six fades start together and take 600 ms.
    for (eng::Node* picture : o_.tamsel) {
        eng::Tween t;
        t.alpha = 1;
        t.time = 600;
        engine_.animate(picture, std::move(t));
    }
}

}  // namespace credits2
