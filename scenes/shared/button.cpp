/*
 * Follows a touch on a button from press to release, with the caller keeping the active flag
 * between events. A press dims the button and takes the engine's focus; empty handlers are
 * skipped.
 */
#include "scenes/shared/button.hpp"

namespace scenes {

bool withinbounds(const eng::Node& object, float x, float y) {
    const float width = object.contentWidth(), height = object.contentHeight();
    // The node's x and y are taken as its centre: at x 50 and width 100 it covers 0 to 100, edges
    // included.
    const float left = object.x - width / 2, top = object.y - height / 2;
    return left <= x && x <= left + width && top <= y && y <= top + height;
}

bool buttonpress(eng::Engine& engine, eng::Node& button, bool& active, const eng::TouchEvent& event,
                 const presshandlers& handlers, hittest inside) {
    using P = eng::TouchPhase;
    if (event.phase == P::Began) {
        button.alpha = 0.5f;
        active = true;
        engine.setFocus(&button);
        if (handlers.began) handlers.began();
    } else if (event.phase == P::Moved && active) {
        button.alpha = inside(button, event.x, event.y) ? 0.5f : 1.f;
        if (handlers.moved) handlers.moved();
    } else if (engine.focus() == &button) {
        engine.setFocus(nullptr);
    }
    if (event.phase == P::Ended && active) {
        // Cleared before the handler runs, so the press is already over when released is called;
        // letting go outside calls no handler.
        active = false;
        if (inside(button, event.x, event.y) && handlers.released) handlers.released();
    } else if (event.phase == P::Cancelled && active) {
        active = false;
        button.alpha = 1;
        if (handlers.cancelled) handlers.cancelled();
    }
    return true;
}

void releasefocusin(eng::Engine& engine, const eng::Group* group) {
    // Climbs from the focused node through its parents, so focus on the group itself or anywhere
    // below it counts.
    for (eng::Node* n = engine.focus(); n; n = n->parent())
        if (n == group) {
            engine.setFocus(nullptr);
            return;
        }
}

}  // namespace scenes
